#pragma once

namespace korax::ui {

// How a modal window or a message box ended (the toolkit's numbering).
enum ModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
};

} // namespace korax::ui
