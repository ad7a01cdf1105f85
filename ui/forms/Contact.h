#pragma once
// The contact dialog: one contact of a third party edited in a modal window
// over a copy; handed back only when validated with a name.
#include "data/reference/Tiers.h"

#include <QString>

namespace zov {

class TxFenetreDialogue;
class TZov_Case;
class TZov_Champ;
class TZov_ListeDeroulante;
class TZov_Memo;

// The window and its fields (tests and the gallery build it without running it).
class TxPiloteContact {
public:
    TxPiloteContact(const TxContactTiers& contact, const QString& titre);
    ~TxPiloteContact();
    TxPiloteContact(const TxPiloteContact&) = delete;
    TxPiloteContact& operator=(const TxPiloteContact&) = delete;

    TxFenetreDialogue* Fenetre() const { return FForm; }
    TZov_Champ* ChNom() const { return FChNom; }
    // Shows the window until it is cancelled or validated with a name.
    bool Executer(TxContactTiers& contact);
    // The fields written into the contact (single lines trimmed).
    void Ecrire(TxContactTiers& contact) const;

private:
    TxFenetreDialogue* FForm = nullptr;
    TZov_ListeDeroulante *FLsCivilite = nullptr, *FLsDestination = nullptr;
    TZov_Champ *FChNom = nullptr, *FChFonction = nullptr, *FChTelephone = nullptr, *FChPortable = nullptr,
               *FChTelecopie = nullptr, *FChEmail = nullptr, *FChSite = nullptr;
    TZov_Case* FCbActif = nullptr;
    TZov_Memo* FMmNote = nullptr;
};

bool xSaisirContact(TxContactTiers& contact, const QString& titre);

} // namespace zov
