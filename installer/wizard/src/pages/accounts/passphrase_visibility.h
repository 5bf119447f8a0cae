// The show/hide action of a masked passphrase edit.
#pragma once

class QAction;
class QLineEdit;

// Adds an action at the edit's trailing end that toggles between the masked
// and the clear echo mode. The action's data is true while the text is masked.
QAction* add_passphrase_visibility_action(QLineEdit* edit);
