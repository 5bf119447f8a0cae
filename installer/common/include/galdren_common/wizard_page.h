// Base of every page of the installation wizard and of the runner.
#pragma once

#include <QPixmap>
#include <QWizardPage>

#include <string>

class GaldrenWizard;

// The installer windows' fixed size: 650 by 450, or less on a screen whose
// free area is smaller. The side pictures give up the width that is missing.
QSize installer_window_size();

class GaldrenWizardPage : public QWizardPage {
public:
    explicit GaldrenWizardPage(QWidget* parent = nullptr);
    ~GaldrenWizardPage() override;

    // The page's wizard as the installation wizard (or another wizard class
    // given as argument); null outside a wizard of that class.
    template <typename Wizard = GaldrenWizard>
    Wizard* galdrenWizard() const
    {
        return dynamic_cast<Wizard*>(wizard());
    }

    // name + "-low" or "-high" + extension from the picture directory, by the
    // device pixel ratio of the page's window; null when there is none.
    QPixmap loadPixmap(const std::string& name, const std::string& extension) const;

    // Makes the PNG picture `name` the page's side picture (watermark).
    void setPagePixmap(const std::string& name);

private:
    double windowPixelRatio() const;
};
