#pragma once
// "材種設定": the species page of the column plan. Options 0-9 name the ten
// species with their colours, 10-14 the sizes with their ring colours, 15
// clears the setting; "戻　　る" brings the column page back.
#include <QtWidgets/QWidget>

#include <array>

class QLabel;
class QPushButton;

namespace platform {
class OptionGroup;
}

namespace structure {

class ForkHasir2 : public QWidget {
    Q_OBJECT

public:
    explicit ForkHasir2(QWidget* parent = nullptr);
    ~ForkHasir2() override;

    platform::OptionGroup* Option1 = nullptr;
    std::array<QLabel*, 10> Label1{};  // species swatches
    QPushButton* Command1 = nullptr;    // "戻　　る"

    void Form_Load();
    void Option1_Click(int index);
    void Command1_Click();
};

// The page when it is loaded, or nullptr.
ForkHasir2* SpeciesPage();
// "材種設定" of the column page: tool 21, the species page in place of the
// column page, the floor in the mark view.
void SpeciesPageOpen();
// Unloads the species page (no question).
void SpeciesPageClose();

}  // namespace structure
