#include <picpopup/PicPopupSignals.h>

namespace picpopup {

PicPopupSignals::PicPopupSignals(QObject* parent) : QObject(parent) {}

// A slot may delete this adapter: nothing here touches it after the emit.
void PicPopupSignals::Click(int32_t index, QString& Tag)
{
    Q_EMIT clicked(index, Tag);
}

void PicPopupSignals::Closed()
{
    Q_EMIT closed();
}

void PicPopupSignals::MouseDown(int32_t index, QString& Tag, int16_t& Button, int16_t& Shift)
{
    Q_EMIT mouseDown(index, Tag, Button, Shift);
}

void PicPopupSignals::MouseUp(int32_t index, QString& Tag, int16_t& Button, int16_t& Shift)
{
    Q_EMIT mouseUp(index, Tag, Button, Shift);
}

void PicPopupSignals::MouseMove(int32_t index, QString& Tag)
{
    Q_EMIT mouseMoved(index, Tag);
}

void PicPopupSignals::Hidden()
{
    Q_EMIT hidden();
}

}  // namespace picpopup
