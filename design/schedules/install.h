#pragma once
// Puts the fitting list window "FormHirosu" into the program (the fitting
// palette's "設定リスト" opens it). Called once at start.
namespace design {

void RegisterSchedules();

}  // namespace design
