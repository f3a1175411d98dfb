#include "forms/Log_p.h"

namespace picpopup::forms {

Q_LOGGING_CATEGORY(lcPicPopup, "picpopup", QtWarningMsg)

}  // namespace picpopup::forms
