// The collapsible section: closed at first, opening and closing with the
// button, and contents that can be replaced.
#include "pages/intro/section.h"

#include <QFrame>
#include <QLabel>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

class SectionTest : public QObject {
    Q_OBJECT

private slots:
    void startsClosed();
    void opensAndCloses();
    void replacedContentsRecomputeHeights();
};

namespace {

// Milliseconds, kept short so that the tests wait little for an animation to end.
constexpr int duration = 10;

QToolButton* button(Section& section) { return section.findChild<QToolButton*>(); }
QScrollArea* contentArea(Section& section) { return section.findChild<QScrollArea*>(); }

// Builds a layout of `count` labels that has no parent yet. Once it is set on a widget, Qt makes
// that widget the owner of the layout and its labels.
QLayout* labelsLayout(int count)
{
    auto* layout = new QVBoxLayout;
    for (int i = 0; i < count; ++i)
        layout->addWidget(new QLabel(QStringLiteral("line %1").arg(i)));
    return layout;
}

// Runs the event loop until the section's animation group stops. Heights read earlier would be
// values from the middle of the animation.
void waitForAnimation(Section& section)
{
    auto* animation = section.findChild<QParallelAnimationGroup*>();
    QTRY_COMPARE(animation->state(), QAbstractAnimation::Stopped);
}

}  // namespace

void SectionTest::startsClosed()
{
    Section section(QStringLiteral("Kernel"), duration);
    section.setContentLayout(labelsLayout(2));
    section.show();
    QVERIFY(QTest::qWaitForWindowExposed(&section));

    QToolButton* toggle = button(section);
    QCOMPARE(toggle->text(), QStringLiteral("Kernel"));
    QCOMPARE(toggle->styleSheet(), QStringLiteral("QToolButton {border: none;}"));
    QCOMPARE(toggle->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    QCOMPARE(toggle->arrowType(), Qt::RightArrow);
    QVERIFY(toggle->isCheckable());
    QVERIFY(!toggle->isChecked());

    // QScrollArea and QLabel derive from QFrame too, so the search stays with direct children and
    // does not reach the labels within the contents.
    auto* rule = section.findChild<QFrame*>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(rule);
    QCOMPARE(rule->frameShape(), QFrame::HLine);
    QCOMPARE(rule->frameShadow(), QFrame::Sunken);

    // A maximum height of 0 is what folds the contents away.
    QCOMPARE(contentArea(section)->maximumHeight(), 0);
    QCOMPARE(contentArea(section)->height(), 0);
}

void SectionTest::opensAndCloses()
{
    Section section(QStringLiteral("Kernel"), duration);
    QLayout* contents = labelsLayout(3);
    section.setContentLayout(contents);
    section.show();
    const int contentHeight = contents->sizeHint().height();
    QVERIFY(contentHeight > 0);
    // Must be read before the click, while the folded contents add nothing to the hint. It is the
    // base of the sums below: closed 30 and contents 60 would give 90 when open.
    const int closedHeight = section.sizeHint().height();

    button(section)->click();
    // The arrow turns on the click itself, so it is checked before waiting for the animation.
    QCOMPARE(button(section)->arrowType(), Qt::DownArrow);
    waitForAnimation(section);
    QCOMPARE(contentArea(section)->maximumHeight(), contentHeight);
    QCOMPARE(section.maximumHeight(), closedHeight + contentHeight);
    // Minimum and maximum end equal, which fixes the open section at exactly this height.
    QCOMPARE(section.minimumHeight(), closedHeight + contentHeight);

    button(section)->click();
    QCOMPARE(button(section)->arrowType(), Qt::RightArrow);
    waitForAnimation(section);
    QCOMPARE(contentArea(section)->maximumHeight(), 0);
    QCOMPARE(section.maximumHeight(), closedHeight);
    QVERIFY(!button(section)->isChecked());
}

// Reads the start and end values straight from the animations, so the section needs neither
// showing nor clicking. The values must come from the second layout with four labels, not from the
// first with one.
void SectionTest::replacedContentsRecomputeHeights()
{
    Section section(QStringLiteral("Kernel"), duration);
    section.setContentLayout(labelsLayout(1));
    QLayout* larger = labelsLayout(4);
    section.setContentLayout(larger);
    QCOMPARE(contentArea(section)->layout(), larger);

    auto* animation = section.findChild<QParallelAnimationGroup*>();
    QCOMPARE(animation->animationCount(), 3);
    const int contentHeight = larger->sizeHint().height();
    const int closedHeight = section.sizeHint().height();
    // The order matters, as the loop matches by index: the section's minimum and maximum height
    // come first, then the content area's maximum height.
    const QByteArray properties[] = {"minimumHeight", "maximumHeight", "maximumHeight"};
    for (int i = 0; i < 3; ++i) {
        auto* property = qobject_cast<QPropertyAnimation*>(animation->animationAt(i));
        QCOMPARE(property->propertyName(), properties[i]);
        QCOMPARE(property->duration(), duration);
        // The third animation grows the content area from 0 to the contents' height, while the
        // first two take the section from its closed height to the sum of both.
        const bool content = i == 2;
        QCOMPARE(property->targetObject(), content ? static_cast<QObject*>(contentArea(section)) : &section);
        QCOMPARE(property->startValue().toInt(), content ? 0 : closedHeight);
        QCOMPARE(property->endValue().toInt(), content ? contentHeight : closedHeight + contentHeight);
    }
}

QTEST_MAIN(SectionTest)
#include "wizard_intro_section_test.moc"
