// Answers of other pages as the summary and the script read them.
#pragma once

#include <string>

class GaldrenWizard;
class QString;

// The keyboard layout row chosen on the keyboard page: its code and name;
// empty texts when the field is outside the table.
std::string chosen_keymap_code(const GaldrenWizard& wizard);
std::string chosen_keymap_name(const GaldrenWizard& wizard);
// The time zone chosen on the date and time page; empty when there is none.
QString chosen_time_zone(const GaldrenWizard& wizard);
