#pragma once
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <map>

#include "common/screens/ui_seam.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace ui {

// A progress dialog: bar `ProgressBar1`, label `Label1`, buttons `BtnCan`
// (cancel) and `BtnEmg` (emergency stop). The window manager's close and the
// Escape key are refused: the dialog goes only when the program unloads it.
// Its caption heads the dialog too, so that what it shows is told also where
// no window manager draws a title bar.
//
// A run sets its progress hundreds of times a second, and every change of
// the bar repaints it at once and every new label lays the dialog out anew:
// the dialog keeps the values as they come and shows the latest at most once
// a frame (50 ms), the first at the next turn of the event loop.
class ProgressDialog : public QDialog, public common::ProgressView {
    Q_OBJECT
public:
    explicit ProgressDialog(const QString& formName, QWidget* owner = nullptr);

    void SetBar(long max, long value) override;
    void SetButtonsVisible(bool visible) override;
    void SetCaption(const std::string& caption) override;
    void SetLabel(const std::string& text) override;

    QPushButton* cancelButton() const { return btnCan_; }
    QPushButton* emergencyButton() const { return btnEmg_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    // What the run set last.
    struct Shown {
        int max = 1;
        int value = 0;
        bool buttons = true;
        QString caption;
        QString label;
    };

    void ShowInFrame();
    void ShowLatest();

    QLabel* caption_;
    QProgressBar* bar_;
    QLabel* label_;
    QPushButton* btnCan_;
    QPushButton* btnEmg_;
    Shown latest_;
    QTimer* frame_;
    QElapsedTimer lastFrame_;
};

// The program's progress dialogs by form name, created on first show.
class QtProgressForms : public common::ProgressForms {
public:
    common::ProgressView& Show(const std::string& formName) override;
    void Unload(const std::string& formName) override;

private:
    std::map<std::string, QPointer<ProgressDialog>> loaded_;
};

}  // namespace ui
