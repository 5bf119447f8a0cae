/*
 * Shows and hides a content area by running one animation group forwards or backwards. The
 * constructor adds three height animations without values, and setContentLayout supplies their
 * durations and end points. Call setContentLayout before the first toggle, since until then the
 * animations have no heights to move between.
 */
#include "section.h"

#include <QFrame>
#include <QGridLayout>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QToolButton>

Section::Section(const QString& title, int animationDuration, QWidget* parent)
    : QWidget(parent), mainLayout(new QGridLayout(this)), toggleButton(new QToolButton(this)),
      headerLine(new QFrame(this)), toggleAnimation(new QParallelAnimationGroup(this)),
      contentArea(new QScrollArea(this)), animationDuration(animationDuration)
{
    toggleButton->setStyleSheet(QStringLiteral("QToolButton {border: none;}"));
    toggleButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toggleButton->setArrowType(Qt::RightArrow);
    toggleButton->setText(title);
    toggleButton->setCheckable(true);
    toggleButton->setChecked(false);

    headerLine->setFrameShape(QFrame::HLine);
    headerLine->setFrameShadow(QFrame::Sunken);
    headerLine->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);

    // The open height is the content's own: a frame would cut its last pixels off.
    contentArea->setFrameShape(QFrame::NoFrame);
    contentArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A maximum height of zero is the closed state; the third animation raises it.
    contentArea->setMaximumHeight(0);
    contentArea->setMinimumHeight(0);

    // The order counts: setContentLayout treats the last animation as the content area's and the
    // ones before it as the whole section's.
    toggleAnimation->addAnimation(new QPropertyAnimation(this, "minimumHeight"));
    toggleAnimation->addAnimation(new QPropertyAnimation(this, "maximumHeight"));
    toggleAnimation->addAnimation(new QPropertyAnimation(contentArea, "maximumHeight"));

    mainLayout->setVerticalSpacing(0);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->addWidget(toggleButton, 0, 0, 1, 1, Qt::AlignLeft);
    mainLayout->addWidget(headerLine, 0, 2, 1, 1);
    mainLayout->addWidget(contentArea, 1, 0, 1, 3);

    connect(toggleButton, &QToolButton::toggled, this, &Section::toggle);
}

Section::~Section() = default;

void Section::toggle(bool collapsed)
{
    toggleButton->setArrowType(collapsed ? Qt::DownArrow : Qt::RightArrow);
    // Closing replays the opening in reverse. A click during a run turns it round from the height
    // reached so far.
    toggleAnimation->setDirection(collapsed ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
    toggleAnimation->start();
}

void Section::setContentLayout(QLayout* contentLayout)
{
    // A widget refuses a new layout while it has one, so the old one goes first.
    delete contentArea->layout();
    contentArea->setLayout(contentLayout);

    // The height of the header alone. With a hint of 30 while closed and content of 200, the
    // section animates from 30 to 230 and the content area from 0 to 200.
    const int collapsedHeight = sizeHint().height() - contentArea->maximumHeight();
    const int contentHeight = contentLayout->sizeHint().height();
    const int last = toggleAnimation->animationCount() - 1;
    for (int i = 0; i < last; ++i) {
        auto* animation = static_cast<QPropertyAnimation*>(toggleAnimation->animationAt(i));
        animation->setDuration(animationDuration);
        animation->setStartValue(collapsedHeight);
        animation->setEndValue(collapsedHeight + contentHeight);
    }
    auto* contentAnimation = static_cast<QPropertyAnimation*>(toggleAnimation->animationAt(last));
    contentAnimation->setDuration(animationDuration);
    contentAnimation->setStartValue(0);
    contentAnimation->setEndValue(contentHeight);
}
