#pragma once
// The furniture a view leaves in the plan. Both views enter furniture into
// the floors' annotation tables and delete it there, and neither way out
// takes it back: the plan tables are put back as the view found them, the
// annotation table excepted, which is held for the next plan save. An
// abandoned view tells the user what it leaves, since the next save and the
// plan outputs show it.
#include <QtCore/QString>

namespace design::tyo {

// Records the annotation tables as the view found them (the view's set-up,
// once the plan is loaded).
void RecordFoundFurniture();
// Forgets the record (the view's windows close).
void DropFoundFurniture();

struct FurnitureChange {
    int entered = 0;  // furniture elements entered in the view and still there
    int deleted = 0;  // furniture elements the view found and deleted
};
// Counted against the record; nothing without one.
FurnitureChange FurnitureChangedInView();

// The note of an abandon that keeps such changes; empty when there are none.
QString KeptFurnitureText(const FurnitureChange& c);
// Shows that note in an OK box titled caption, when there is one.
void TellKeptFurniture(const FurnitureChange& c, const QString& caption);

}  // namespace design::tyo
