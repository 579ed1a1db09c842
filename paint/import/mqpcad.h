#pragma once
// The drawing import: the window 図面ファイルの取込 (MqpCad) on whose white
// surface a reader draws the chosen drawing element by element, with the
// count 読込数＝ and the button 読込中止; and the dispatch CadRead to the
// three readers. The command itself is MDIPForm::FileAdd2_Click.
#include "paint/import/import_rules.h"

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;

namespace platform {
class Canvas;
}

namespace paint {

// The surface: a canvas of a fixed pixel size, shown as it is.
class ImportSurface : public QWidget {
    Q_OBJECT
public:
    explicit ImportSurface(QWidget* parent);
    ~ImportSurface() override;
    platform::Canvas& canvas() { return *canvas_; }
    // The canvas and the widget get the size; white, initial scale.
    void setSurfaceSize(int widthPx, int heightPx);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    std::unique_ptr<platform::Canvas> canvas_;
};

class MqpCad : public QWidget, public ImportTarget {
    Q_OBJECT
public:
    explicit MqpCad(QWidget* owner = nullptr);
    ~MqpCad() override;

    void Form_Load();
    void Command1_Click();
    // Writes the surface as "WORK.BMP" in the program folder; false when it
    // could not be written.
    bool Form_Unload();
    // Places the surface so that the middle of the drawing shows.
    void PlaceSurface();

    // ImportTarget
    platform::Canvas& Surface() override;
    void ShowPath(const QString& path) override;
    // The count and the picture are shown at most every ShowEveryMs
    // milliseconds (a repaint per element would take longer than the read);
    // pending events run after every element, so 読込中止 answers at once.
    void ShowCount(std::int32_t count) override;
    void ShowEnd() override;
    bool CancelRequested() override;
    static constexpr int ShowEveryMs = 50;

    QWidget* Picture2 = nullptr;  // bar
    QLabel* Label3 = nullptr;     // path
    QLabel* Label2 = nullptr;     // 読込数＝
    QLabel* Label1 = nullptr;     // count
    QPushButton* Command1 = nullptr;
    ImportSurface* Picture1 = nullptr;

    // Set while a reader runs: the window cannot be closed then.
    bool Reading = false;

    // Tests: called after each element's count was taken and the events
    // pumped, with the count.
    static std::function<void(MqpCad&, std::int32_t)>& CountHook();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    // The count and the picture on the screen, and when they were shown.
    void ShowNow();
    std::int32_t count_ = 0;
    QElapsedTimer shown_;
};

// The path of the work file "WORK.BMP" in the program folder.
QString ImportWorkFile();

// Calls the reader for the kind (0 DXF; else by the extension of
// JwImportFile) on the window's surface, then shows where it ended.
ReadOutcome CadRead(int kind, ImportTarget& target);

// The message of a drawing that could not be read to its end.
inline constexpr const char* ImportPartialText =
    "図面ファイルを最後まで読み込めませんでした。読み込めた部分までを取り込みました。";
// The message of a drawing with nothing that can be drawn (no line, circle
// or arc, or none readable); the building layer is left as it was.
inline constexpr const char* ImportNothingText =
    "図面ファイルに取り込める図形（線・円・円弧）がありませんでした。建物面はそのままです。";

}  // namespace paint
