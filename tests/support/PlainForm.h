#pragma once

// A plain decorated window without controls, which the window manager manages where there is
// one: another window for a menu to show on, or to be owned by.
#include <picpopup/forms/Form.h>

#include <QString>

#include <memory>
#include <utility>

namespace sample {

class PlainForm : public picpopup::forms::Form {
public:
    explicit PlainForm(QString caption = QStringLiteral("plain")) : caption_(std::move(caption)) {}

protected:
    picpopup::forms::FormDesign Design() const override
    {
        picpopup::forms::FormDesign d;
        d.caption = caption_;
        d.border = picpopup::forms::BorderStyle::FixedSingle;
        return d;
    }
    std::unique_ptr<picpopup::forms::ControlSet> CreateControls(const picpopup::forms::Surface&) override
    {
        return std::make_unique<picpopup::forms::ControlSet>();
    }

private:
    QString caption_;
};

}  // namespace sample
