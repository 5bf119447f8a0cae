// Help window, step progress widget and page base, at the display density the
// environment gives (1.0, or 1.5 with QT_SCALE_FACTOR).
#include "galdren_common/help_window.h"
#include "galdren_common/step_progress_widget.h"
#include "galdren_common/wizard_page.h"

#include <QBuffer>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QGridLayout>
#include <QWizard>
#include <QGuiApplication>
#include <QScreen>
#include <QtTest>

// The tests build their own widgets and reach the inner parts through child lookups and layouts,
// so they depend on the order in which the widgets create their children. Expected pixmap sizes
// follow the ratio of the display instead of being fixed.
class WidgetsTest : public QObject {
    Q_OBJECT

private slots:
    void helpModeShowsHtml();
    void helpModeCutsAtNul();
    void linksStayOnThePage();
    void logModeTitleAndText_data();
    void logModeTitleAndText();
    void unreadableDeviceGivesEmptyWindow();
    void okCloses();
    void newStepWidgetShowsOnlyHeading();
    void stepStates();
    void finishStepAdvances();
    void stepGridLayout();
    void stepPixmapsFollowDensity();
    void pagePixmapFollowsDensity();
    void pageWizardAccess();
};

namespace {

// QTextBrowser is a QTextEdit, so this finds the help window's viewer.
QTextEdit* editorOf(GaldrenHelpWindow& window) { return window.findChild<QTextEdit*>(); }

QList<QLabel*> labelsIn(StepProgressWidget& widget)
{
    // Children come in creation order: the heading first, then an icon and a text for each step.
    return widget.findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
}

// The icon label and the text label of a step (in the grid after the heading).
QPair<QLabel*, QLabel*> stepLabels(StepProgressWidget& widget, int step)
{
    const QList<QLabel*> labels = labelsIn(widget);
    // Index 0 is the heading, so step 1 has its icon at 3 and its text at 4.
    return {labels.at(1 + 2 * step), labels.at(2 + 2 * step)};
}

// Clicks the middle of the first occurrence of `text` in the viewer.
void clickText(QTextEdit* viewer, const QString& text)
{
    QTextCursor cursor = viewer->document()->find(text);
    // Returns from clickText only; the test that called it goes on, with the failure recorded.
    QVERIFY(!cursor.isNull());
    // The click goes to the middle of the word: for "elsewhere", 9 letters long, that is 4 past
    // its start.
    cursor.setPosition(cursor.selectionStart() + int(text.size()) / 2);
    const QPoint point = viewer->cursorRect(cursor).center();
    // cursorRect is in viewport coordinates, so the viewport and not the viewer gets the click.
    QTest::mouseClick(viewer->viewport(), Qt::LeftButton, Qt::NoModifier, point);
}

bool hasIcon(QLabel* label) { return !label->pixmap(Qt::ReturnByValue).isNull(); }

double displayRatio()
{
    QWidget probe;
    return probe.devicePixelRatioF();
}

}  // namespace

void WidgetsTest::helpModeShowsHtml()
{
    QBuffer buffer;
    // HTML turns a line break inside text into a space; the checks for "first line" and "plain
    // text" below tell help mode from plain text by this.
    buffer.setData("<h2>Heading</h2>\n<p>first\nline</p>plain\ntext");
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    GaldrenHelpWindow window(&buffer, nullptr, false);
    QCOMPARE(window.windowTitle(), QStringLiteral("Galdren Help"));
    QCOMPARE(window.size(), QSize(600, 400));
    QCOMPARE(window.minimumSize(), QSize(600, 400));
    QCOMPARE(window.maximumSize(), QSize(600, 400));
    QVERIFY(!window.isSizeGripEnabled());
    // Gives the name "QDialog" if the class loses its Q_OBJECT macro.
    QCOMPARE(window.metaObject()->className(), "GaldrenHelpWindow");
    QTextEdit* editor = editorOf(window);
    QVERIFY(editor->isReadOnly());
    const QString text = editor->toPlainText();
    QVERIFY2(text.startsWith(QStringLiteral("Heading")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("first line")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("plain text")), qPrintable(text));
    QCOMPARE(
        editor->whatsThis(),
        QStringLiteral("This window contains information about the current page of Tarvel Linux System Installation."));
    QCOMPARE(window.findChild<QDialogButtonBox*>()->whatsThis(),
             QStringLiteral("Choose OK to close this window and return to Tarvel Linux System Installation."));
}

void WidgetsTest::helpModeCutsAtNul()
{
    QBuffer buffer;
    // The length has to be given, or the array would end at the NUL: 10 bytes, the NUL and 11 more
    // make 22.
    buffer.setData(QByteArray("shown text\0hidden text", 22));
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    GaldrenHelpWindow window(&buffer, nullptr, false);
    QCOMPARE(editorOf(window)->toPlainText(), QStringLiteral("shown text"));
}

void WidgetsTest::linksStayOnThePage()
{
    QByteArray page =
        "<h2>Top</h2><p><a href=\"#end\">to the end</a> <a href=\"file:///etc/hostname\">elsewhere</a></p>";
    // Makes the page much higher than the 400 pixel window, so that the anchor at the end can be
    // reached only by scrolling.
    for (int i = 0; i < 200; ++i)
        page += "<p>filler</p>";
    page += "<h3><a name=\"end\"></a>End</h3><p>last</p>";
    QBuffer buffer;
    buffer.setData(page);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    GaldrenHelpWindow window(&buffer, nullptr, false);
    // Shown so that the text is laid out before positions are asked for and clicked.
    window.show();
    auto* browser = qobject_cast<QTextBrowser*>(editorOf(window));
    QVERIFY(browser);
    QVERIFY(browser->isReadOnly());
    const QString shown = browser->toPlainText();
    QScrollBar* scroll = browser->verticalScrollBar();
    QCOMPARE(scroll->value(), 0);

    // A link with a scheme must neither load its target nor move the page.
    clickText(browser, QStringLiteral("elsewhere"));
    QCOMPARE(browser->toPlainText(), shown);
    QCOMPARE(scroll->value(), 0);

    clickText(browser, QStringLiteral("to the end"));
    QVERIFY(scroll->value() > 0);
    QCOMPARE(browser->toPlainText(), shown);
}

void WidgetsTest::logModeTitleAndText_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("shown");
    // The first line has no tag, so setText takes the log for plain text and "<eth0>" stays
    // visible.
    QTest::newRow("plain log keeps its lines")
        << QByteArray("dhcp: started\n<eth0> carrier\nlease") << QStringLiteral("dhcp: started\n<eth0> carrier\nlease");
    // A tag in the first line makes it rich text: the tag goes and the line break becomes a space.
    QTest::newRow("html-like log is rich text") << QByteArray("<b>bold</b>\nnext") << QStringLiteral("bold next");
    // The literal is split because a hex escape takes in each hex digit that follows: the "e"
    // would become part of "\x9f".
    QTest::newRow("utf-8") << QByteArray("Gr\xc3\xbc\xc3\x9f"
                                         "e\n")
                           << QStringLiteral("Gr\u00fc\u00dfe\n");
}

void WidgetsTest::logModeTitleAndText()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, shown);
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("dhcpcd.log")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    // Opened again for reading, from the start of the file; the window only reads a device that is
    // readable.
    QVERIFY(file.open(QIODevice::ReadOnly));
    GaldrenHelpWindow window(&file, nullptr, true);
    QCOMPARE(window.windowTitle(), dir.filePath(QStringLiteral("dhcpcd.log")));
    QCOMPARE(editorOf(window)->toPlainText(), shown);
}

void WidgetsTest::unreadableDeviceGivesEmptyWindow()
{
    QFile missing(QStringLiteral("/nonexistent/help.txt"));
    // The failed open is the point: readText then sees an unreadable device and returns an empty
    // string.
    QVERIFY(!missing.open(QIODevice::ReadOnly));
    GaldrenHelpWindow window(&missing, nullptr, false);
    QVERIFY(editorOf(window)->toPlainText().isEmpty());
}

void WidgetsTest::okCloses()
{
    QBuffer buffer;
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    GaldrenHelpWindow window(&buffer, nullptr, false);
    // exec blocks until the dialog closes, so the click is queued first and runs once its event
    // loop starts.
    QTimer::singleShot(0, &window,
                       [&window] { window.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click(); });
    QCOMPARE(window.exec(), int(QDialog::Accepted));
}

void WidgetsTest::newStepWidgetShowsOnlyHeading()
{
    StepProgressWidget widget;
    QCOMPARE(widget.headingText(),
             QStringLiteral("Please wait while System Installation performs the following tasks:"));
    QCOMPARE(labelsIn(widget).size(), 1);
    QVERIFY(labelsIn(widget).first()->wordWrap());
    QCOMPARE(widget.whatsThis(), QStringLiteral("Displays the current status of System Installation tasks."));
    widget.setHeadingText(QStringLiteral("Configuring"));
    QCOMPARE(widget.headingText(), QStringLiteral("Configuring"));
}

void WidgetsTest::stepStates()
{
    StepProgressWidget widget;
    // The returned numbers start at 1, the steps in the other calls at 0.
    QCOMPARE(widget.addStep(QStringLiteral("Obtain an address")), qint16(1));
    QCOMPARE(widget.addStep(QStringLiteral("Check the connection")), qint16(2));
    // These pointers stay good for the whole test, as setStepStatus changes the labels and does
    // not replace them.
    auto [icon, text] = stepLabels(widget, 0);
    QCOMPARE(text->text(), QStringLiteral("Obtain an address"));
    QCOMPARE(stepLabels(widget, 1).second->text(), QStringLiteral("Check the connection"));
    QVERIFY(!hasIcon(icon));
    QCOMPARE(text->font().weight(), 50);

    // The order matters: Current is set once from Pending and once from Issue, and Pending comes
    // last, when there is an icon to clear.
    const struct {
        StepStatus status;
        const char* icon;  // null: no icon
        int weight;
    } table[] = {
        {StepStatus::Current, "status-current", 75}, {StepStatus::Success, "status-success", 50},
        {StepStatus::Issue, "status-issue", 75},     {StepStatus::Current, "status-current", 75},
        {StepStatus::Pending, nullptr, 50},
    };
    for (const auto& row : table) {
        widget.setStepStatus(0, row.status);
        QCOMPARE(widget.stepStatus(0), row.status);
        QCOMPARE(hasIcon(icon), row.icon != nullptr);
        if (row.icon) {
            // QPixmap has no comparison of its own, so the images are compared.
            const QImage expected = widget.loadPixmap(QLatin1String(row.icon), QStringLiteral(".svg")).toImage();
            QVERIFY2(icon->pixmap(Qt::ReturnByValue).toImage() == expected, row.icon);
        }
        QCOMPARE(text->font().weight(), row.weight);
        QCOMPARE(stepLabels(widget, 1).second->font().weight(), 50);  // the other step keeps its state
    }
    widget.setStepStatus(0, StepStatus::Issue);
    const QImage issue = icon->pixmap(Qt::ReturnByValue).toImage();
    widget.setStepStatus(0, StepStatus::Current);
    QVERIFY2(icon->pixmap(Qt::ReturnByValue).toImage() != issue, "Current after Issue replaces the issue icon");

    // Values on either side of the enumeration must be ignored and leave the step Current, with
    // its icon and bold text.
    for (const int outside : {-1, 4, 7}) {
        widget.setStepStatus(0, static_cast<StepStatus>(outside));
        QCOMPARE(widget.stepStatus(0), StepStatus::Current);
        QVERIFY(hasIcon(icon));
        QCOMPARE(text->font().weight(), 75);
    }
    widget.setStepStatus(5, StepStatus::Success);  // outside the list: ignored
    widget.setStepStatus(-1, StepStatus::Success);
    // Step 1 was never set, so an icon here would mean that a wrong index reached it.
    QVERIFY(!hasIcon(stepLabels(widget, 1).first));
}

void WidgetsTest::finishStepAdvances()
{
    StepProgressWidget widget;
    widget.addStep(QStringLiteral("one"));
    widget.addStep(QStringLiteral("two"));
    widget.setStepStatus(0, StepStatus::Current);
    widget.finishStep(0);
    QCOMPARE(stepLabels(widget, 0).second->font().weight(), 50);
    QVERIFY(hasIcon(stepLabels(widget, 0).first));
    QCOMPARE(stepLabels(widget, 1).second->font().weight(), 75);
    // The last step has nothing after it; the count of 5 below is the heading plus two labels for
    // each of the two steps.
    widget.finishStep(1);
    QCOMPARE(stepLabels(widget, 1).second->font().weight(), 50);
    QVERIFY(hasIcon(stepLabels(widget, 1).first));
    QCOMPARE(labelsIn(widget).size(), 5);
}

void WidgetsTest::stepGridLayout()
{
    StepProgressWidget widget;
    auto* outer = qobject_cast<QVBoxLayout*>(widget.layout());
    QVERIFY(outer);
    QCOMPARE(outer->count(), 3);
    QCOMPARE(outer->itemAt(0)->widget(), labelsIn(widget).first());
    QVERIFY(outer->itemAt(1)->spacerItem());
    QCOMPARE(outer->itemAt(1)->sizeHint().height(), 40);
    auto* grid = qobject_cast<QGridLayout*>(outer->itemAt(2)->layout());
    QVERIFY(grid);
    QCOMPARE(grid->columnStretch(1), 100);

    for (const char* text : {"first", "second", "third"})
        widget.addStep(QLatin1String(text));
    for (int step = 0; step < 3; ++step) {
        const auto [icon, text] = stepLabels(widget, step);
        for (const auto& [label, column] : {std::pair{icon, 0}, std::pair{text, 1}}) {
            int row = -1, col = -1, rows = 0, cols = 0;
            grid->getItemPosition(grid->indexOf(label), &row, &col, &rows, &cols);
            QCOMPARE(row, step + 1);  // row 0 stays empty
            QCOMPARE(col, column);
        }
    }
}

void WidgetsTest::stepPixmapsFollowDensity()
{
    StepProgressWidget widget;
    // A ratio of 1.5 also takes the high variant at its full 32 pixels, unscaled.
    const int side = displayRatio() > 1.0 ? 32 : 16;
    for (const char* name : {"status-current", "status-success", "status-issue"})
        QCOMPARE(widget.loadPixmap(QLatin1String(name), QStringLiteral(".svg")).size(), QSize(side, side));
    QVERIFY(widget.loadPixmap(QStringLiteral("status-unknown"), QStringLiteral(".svg")).isNull());
}

void WidgetsTest::pagePixmapFollowsDensity()
{
    GaldrenWizardPage page;
    // A page outside a wizard is its own window.
    const double ratio = page.window()->devicePixelRatioF();
    QCOMPARE(displayRatio(), ratio);
    if (qEnvironmentVariable("QT_SCALE_FACTOR") == QLatin1String("1.5"))
        QCOMPARE(ratio, 1.5);  // the high-density run must really be one
    const QSize loaded = ratio > 1.0 ? QSize(464, 760) : QSize(232, 380);
    QCOMPARE(page.loadPixmap("intro", ".png").size(), loaded);
    QVERIFY(page.loadPixmap("no-such-picture", ".png").isNull());

    // 232 by 380 in a window of the full width; a narrower window (the
    // offscreen screen is 533 wide at 1.5) takes its missing width from it.
    const QSize window = installer_window_size();
    QCOMPARE(window, QSize(650, 450).boundedTo(QGuiApplication::primaryScreen()->availableGeometry().size()));
    // In device pixels: at 1.5 and 533 wide this is 115 * 1.5, cut to 172, by 570, and the picture
    // of 464 by 760 keeps its proportions at 172 by 281. At ratio 1 and full width it is 232 by
    // 380, the loaded size.
    const QSize room(int((232 - (650 - window.width())) * ratio), int(380 * ratio));
    page.setPagePixmap("disk");
    const QPixmap side = page.pixmap(QWizard::WatermarkPixmap);
    QCOMPARE(side.devicePixelRatio(), ratio);
    QCOMPARE(side.size(), loaded.scaled(room, Qt::KeepAspectRatio));
}

void WidgetsTest::pageWizardAccess()
{
    class OtherWizard : public QWizard {};
    // Created on the heap because addPage hands the page over to the wizard.
    auto* page = new GaldrenWizardPage;
    // Null while the page is in no wizard.
    QVERIFY(page->galdrenWizard<QWizard>() == nullptr);
    OtherWizard wizard;
    wizard.addPage(page);
    // A wizard of the asked type is enough, and a base class such as QDialog below counts too.
    QCOMPARE(page->galdrenWizard<QWizard>(), static_cast<QWizard*>(&wizard));
    QVERIFY(page->galdrenWizard<QDialog>() != nullptr);
}

QTEST_MAIN(WidgetsTest)
#include "installer_common_widgets_test.moc"
