/*
 * Gathers one person's account details in a row and reports edits through validityChanged, after
 * which the owner can call isValid and the getters. The user name follows the personal name until
 * someone types in the user name edit itself; from then on user_name_edited stays set and the
 * proposals stop. The widgets hold the entered values and the getters read them directly; only the
 * chosen avatar's path is kept apart.
 */
#include "user_account_widget.h"

#include "avatar_dialog.h"
#include "one_word.h"
#include "passphrase_visibility.h"
#include "user_name_proposal.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <galdren_common/keyboard_return.h>

namespace {

// propose_user_name cuts its result to the same 32, so a proposal fits the edit whole.
constexpr int maximum_user_name_length = 32;

}  // namespace

UserAccountWidget::UserAccountWidget(QWidget* parent) : QWidget(parent)
{
    personal_name_edit = new QLineEdit(this);
    QFont larger = personal_name_edit->font();
    larger.setPointSize(larger.pointSize() + 2);
    personal_name_edit->setFont(larger);
    personal_name_edit->setPlaceholderText(tr("Personal Name"));
    personal_name_edit->setToolTip(tr("Used to address this user"));
    personal_name_edit->setWhatsThis(
        tr("This name will be used to address this user.  It may be their real name, or a nickname."));

    user_name_edit = new QLineEdit(this);
    user_name_edit->setMaxLength(maximum_user_name_length);
    user_name_edit->setValidator(new OneWordValidator(user_name_edit));  // one word of the script
    user_name_edit->setPlaceholderText(tr("Username"));
    user_name_edit->setToolTip(tr("Used to identify this user; letters and numbers only"));
    user_name_edit->setWhatsThis(
        tr("This name will be used to identify this user to the computer.  It must contain only letters and numbers."));

    passphrase_edit = new QLineEdit(this);
    passphrase_edit->setEchoMode(QLineEdit::Password);
    passphrase_edit->setPlaceholderText(tr("Passphrase"));
    passphrase_edit->setToolTip(tr("This user's passphrase"));
    passphrase_edit->setWhatsThis(tr("The passphrase will be used to log in to the computer."));
    add_passphrase_visibility_action(passphrase_edit);

    admin_box = new QCheckBox(tr("Admin"), this);
    admin_box->setToolTip(tr("Allows this user to perform administrative tasks"));
    admin_box->setWhatsThis(tr("If ticked, allows this user to perform administrative tasks on the computer."));
    connect(admin_box, &QCheckBox::stateChanged, this, &UserAccountWidget::validityChanged);

    avatar_button = new QPushButton(this);
    avatar_button->setIcon(QIcon::fromTheme(QStringLiteral("user")));
    avatar_button->setIconSize(QSize(32, 32));
    avatar_button->setToolTip(tr("Change this user's avatar"));
    avatar_button->setWhatsThis(
        tr("Allows you to choose the user's avatar, which will be shown on the log in screen."));
    connect(avatar_button, &QPushButton::clicked, this, &UserAccountWidget::chooseAvatar);

    auto* names = new QHBoxLayout;
    names->addWidget(personal_name_edit, 20);
    names->addWidget(user_name_edit, 15);
    auto* passphrase_row = new QHBoxLayout;
    passphrase_row->addWidget(passphrase_edit);
    passphrase_row->addWidget(admin_box);
    auto* fields = new QVBoxLayout;
    fields->addLayout(names);
    fields->addLayout(passphrase_row);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(avatar_button);
    layout->addLayout(fields);
    // Four rows share the page: the space between them is the page's.
    const QMargins margins = layout->contentsMargins();
    layout->setContentsMargins(margins.left(), 0, margins.right(), 0);

    // textEdited fires for typing but not for setText, so a proposal written by proposeUserName
    // does not count as the user's own edit. With textChanged the first proposal would set the
    // flag and freeze the name after one letter.
    connect(user_name_edit, &QLineEdit::textEdited, this, [this] {
        user_name_edited = true;
        emit validityChanged();
    });
    connect(personal_name_edit, &QLineEdit::textEdited, this, &UserAccountWidget::proposeUserName);
    connect(passphrase_edit, &QLineEdit::textEdited, this, &UserAccountWidget::validityChanged);
}

UserAccountWidget::~UserAccountWidget() = default;

QString UserAccountWidget::userName() const { return user_name_edit->text(); }

QString UserAccountWidget::personalName() const { return personal_name_edit->text(); }

// Returns the real text even while the edit shows it masked.
QString UserAccountWidget::passphrase() const { return passphrase_edit->text(); }

bool UserAccountWidget::isAdmin() const { return admin_box->isChecked(); }

QString UserAccountWidget::avatar() const { return avatar_path; }

// setChecked signals only when the state changes. The explicit emit also covers a call that
// changes nothing, so a listener may be told twice for one call.
void UserAccountWidget::setAdmin(bool admin)
{
    admin_box->setChecked(admin);
    emit validityChanged();
}

bool UserAccountWidget::isValid() const
{
    // A row with only Admin ticked, or only a passphrase, is not blank and fails for want of
    // names. Both names without a passphrase pass.
    const bool blank = userName().isEmpty() && personalName().isEmpty() && passphrase().isEmpty() && !isAdmin();
    if (blank)
        return true;
    return !userName().isEmpty() && !personalName().isEmpty();
}

// Typing "Jane Q Public" letter by letter rewrites the user name each time, ending at "jqpublic".
// validityChanged goes out even when the user name is kept, because the personal name counts in
// isValid too.
void UserAccountWidget::proposeUserName()
{
    if (!user_name_edited)
        user_name_edit->setText(propose_user_name(personalName()));
    emit validityChanged();
}

void UserAccountWidget::chooseAvatar()
{
    const galdren::KeyboardReturn keyboard_return(this);
    auto* dialog = new AvatarDialog;
    if (dialog->exec() == QDialog::Accepted) {
        // The path is read while the dialog still exists; cancelling leaves the earlier avatar and
        // icon in place.
        avatar_path = dialog->selectedAvatar();
        avatar_button->setIcon(QIcon(QPixmap(avatar_path)));
    }
    dialog->deleteLater();
}
