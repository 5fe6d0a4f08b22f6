#pragma once
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPointer>

class QMdiArea;

namespace ui {

// The program's main window `frmMain`: a multi-document area whose screens are
// created once and stay. Only the program closes it (CloseByProgram).
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(const QString& title);

    QMdiArea* mdiArea() const { return mdi_; }

    // Shows the window for the first time: at its designed size, or, where
    // that would not fit the screen's free area (beside panels and docks),
    // maximised over that area. Maximised: always over the free area.
    enum class Opening { DesignedSize, Maximised };
    void Open(Opening opening);

    // Hides the window for a run, and shows it again when the run ends with
    // the screen that was in front in front again and the focus where it
    // was. Showing activates every screen in turn and then the one the
    // multi-document area counts as current, which is not always the one in
    // front: after a box (the offer to resume a run, say) it was a screen
    // the user never opened.
    void HideForRun();
    void ShowAfterRun();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QMdiArea* mdi_;
    QPointer<QMdiSubWindow> screenOfRun_;
    QPointer<QWidget> focusOfRun_;
};

// Whether a window of this client size, in the frame a window manager puts
// around it, fits a screen's free area of that size.
bool FitsFreeArea(const QSize& client, const QSize& freeArea);

// The program's name and version as the window's title.
void ShowVersionTitle(MainWindow& window);

// The main window of this program, or null before it exists.
QWidget* FindMainWindow();

}  // namespace ui
