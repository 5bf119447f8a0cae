// A heading above a list of named steps, each with a status icon.
#pragma once

#include <QFont>
#include <QPixmap>
#include <QWidget>

#include <vector>

class QGridLayout;
class QLabel;

enum class StepStatus : int {
    Pending = 0,
    Current = 1,
    Success = 2,
    Issue = 3,
};

class StepProgressWidget : public QWidget {
public:
    explicit StepProgressWidget(QWidget* parent = nullptr);
    ~StepProgressWidget() override;

    // Appends a pending step; returns its grid row (the number of steps).
    qint16 addStep(const QString& text);
    // `step` is a 0-based position; other statuses and positions change nothing.
    void setStepStatus(qint16 step, StepStatus status);
    // Marks `step` successful and the next one, if any, current.
    void finishStep(qint16 step);
    // The status last set for `step`; Pending for a position without a step.
    StepStatus stepStatus(qint16 step) const;

    QString headingText() const;
    void setHeadingText(const QString& text);

    // name + "-low" or "-high" + extension from the picture directory, by
    // this widget's device pixel ratio.
    QPixmap loadPixmap(const QString& name, const QString& extension) const;

private:
    QLabel* heading;
    QGridLayout* stepGrid;
    std::vector<QLabel*> statusIcons;
    std::vector<QLabel*> stepTexts;
    std::vector<StepStatus> statuses;
    QFont normalFont;
    QFont boldFont;
};
