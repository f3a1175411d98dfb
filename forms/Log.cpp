/*
 * Defines the picpopup log category; debug and info messages are off by default.
 */
#include <picpopup/forms/Log.h>

namespace picpopup::forms {

Q_LOGGING_CATEGORY(lcPicPopup, "picpopup", QtWarningMsg)

}  // namespace picpopup::forms
