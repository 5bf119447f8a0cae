/*
 * Shows a heading above a grid with an icon and a text for each step. statusIcons, stepTexts and
 * statuses run in parallel and grow together in addStep, so one zero-based index finds a step in
 * all three. setStepStatus changes the stored status, the icon and the font together; finishStep
 * goes through it to move on to the next step.
 */
#include "galdren_common/step_progress_widget.h"

#include "galdren_common/resource_paths.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Qt 5's weight scale, on which 50 is QFont::Normal and 75 is QFont::Bold.
constexpr int normal_weight = 50;
constexpr int bold_weight = 75;

QFont withWeight(QFont font, int weight)
{
    font.setWeight(weight);
    return font;
}

}  // namespace

// The fonts start from the heading's font, so heading must be declared before them in the class:
// members are initialised in declaration order.
StepProgressWidget::StepProgressWidget(QWidget* parent)
    : QWidget(parent),
      heading(new QLabel(tr("Please wait while System Installation performs the following tasks:"), this)),
      stepGrid(new QGridLayout), normalFont(withWeight(heading->font(), normal_weight)),
      boldFont(withWeight(heading->font(), bold_weight))
{
    heading->setWordWrap(true);
    setWhatsThis(tr("Displays the current status of System Installation tasks."));
    stepGrid->setColumnStretch(1, 100);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addSpacing(40);
    layout->addLayout(stepGrid);
}

StepProgressWidget::~StepProgressWidget() = default;

qint16 StepProgressWidget::addStep(const QString& text)
{
    auto* icon = new QLabel(this);
    auto* label = new QLabel(text, this);
    label->setFont(normalFont);
    statusIcons.push_back(icon);
    stepTexts.push_back(label);
    statuses.push_back(StepStatus::Pending);
    // Counted after the push: the first step gets grid row 1 and returns 1, while its index for
    // setStepStatus is 0.
    const auto row = static_cast<qint16>(statusIcons.size());
    stepGrid->addWidget(icon, row, 0);
    stepGrid->addWidget(label, row, 1);
    return row;
}

void StepProgressWidget::setStepStatus(qint16 step, StepStatus status)
{
    if (step < 0 || static_cast<std::size_t>(step) >= statusIcons.size())
        return;
    // Needs Pending to be the first enumerator and Issue the last.
    if (status < StepStatus::Pending || status > StepStatus::Issue)
        return;
    QLabel* icon = statusIcons[step];
    QLabel* label = stepTexts[step];
    statuses[step] = status;
    switch (status) {
    case StepStatus::Pending:
        icon->clear();
        label->setFont(normalFont);
        break;
    case StepStatus::Current:
        icon->setPixmap(loadPixmap(QStringLiteral("status-current"), QStringLiteral(".svg")));
        label->setFont(boldFont);
        break;
    case StepStatus::Success:
        icon->setPixmap(loadPixmap(QStringLiteral("status-success"), QStringLiteral(".svg")));
        label->setFont(normalFont);
        break;
    case StepStatus::Issue:
        icon->setPixmap(loadPixmap(QStringLiteral("status-issue"), QStringLiteral(".svg")));
        label->setFont(boldFont);
        break;
    }
}

StepStatus StepProgressWidget::stepStatus(qint16 step) const
{
    // An unknown step reads as Pending.
    if (step < 0 || static_cast<std::size_t>(step) >= statuses.size())
        return StepStatus::Pending;
    return statuses[step];
}

void StepProgressWidget::finishStep(qint16 step)
{
    setStepStatus(step, StepStatus::Success);
    // The last step has no successor: of two steps, finishing 0 makes 1 current, finishing 1 only
    // marks it done.
    if (step >= 0 && static_cast<std::size_t>(step) + 1 < statusIcons.size())
        setStepStatus(static_cast<qint16>(step + 1), StepStatus::Current);
}

QString StepProgressWidget::headingText() const { return heading->text(); }

void StepProgressWidget::setHeadingText(const QString& text) { heading->setText(text); }

QPixmap StepProgressWidget::loadPixmap(const QString& name, const QString& extension) const
{
    return QPixmap(QLatin1String(galdren::resources::pixmap_directory) + name + '-' +
                   QLatin1String(galdren::resources::pixmap_variant(devicePixelRatioF())) + extension);
}
