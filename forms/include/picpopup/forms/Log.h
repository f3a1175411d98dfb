#pragma once

#include <QLoggingCategory>

namespace picpopup::forms {

// The library's messages, under the category "picpopup": a host program routes them with
// qInstallMessageHandler, or silences them with QT_LOGGING_RULES="picpopup.warning=false".
Q_DECLARE_LOGGING_CATEGORY(lcPicPopup)

}  // namespace picpopup::forms
