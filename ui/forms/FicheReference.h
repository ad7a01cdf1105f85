#pragma once
// The form of a reference table keyed on a code: its one page "Général",
// the code and label fields every such table has, the code frozen once
// records carry it, the titles the record shown gives the banner and the
// tab, and the write and delete through the data service the list shares
// (ui/lists/ListeReference.h). What a table adds is its own.
#include "ui/forms/Fiche.h"
#include "ui/lists/ListeReference.h"

#include <QString>

#include <functional>

namespace zov {

class TZov_Champ;

// The one page "Général" of a small form, lengths at 96 dpi; returns its content.
QWidget* AjouterPageReference(TxVueFiche* fiche, int largeur, int hauteur, int glyphe);

// The code field's hints, while it may still be typed and once frozen.
struct TxMessagesCode {
    QString Libre, DetailLibre, DetailFige;
};

// What the banner, the tab and the questions call the record: a stored one
// « CODE  -  Libellé », a new one Nouveau.
struct TxTitresReference {
    QString Nouveau = {};
    QString NouvelOnglet = {}; // the tab of a new record, when shorter than Nouveau
    // What the table holds, which a refusal names before the code (« le mode
    // de règlement VIR45FM »); the form's designation comes from it: a
    // feminine one is its own (« La devise »), another is that of its form
    // (« La fiche du mode de règlement »).
    TxObjet Objet = {};
    bool OngletParCode = false; // the tab of a stored record shows its code alone
};

// The record a form shows, as its titles name it.
struct TxIdentiteReference {
    bool Existant = false;
    QString Code = {}, Libelle = {};
};

class TxVueFicheReference : public TxVueFiche {
    Q_OBJECT
public:
    TZov_Champ* ChCode() const { return FChCode; }
    TZov_Champ* ChLibelle() const { return FChLibelle; }
    QString TitreOnglet() override;

protected:
    TxVueFicheReference(TxServiceReference service, QWidget* parent = nullptr);

    // The titles follow Identite() once SetTitres has named a new record;
    // a form with titles of its own overrides them.
    void SetTitres(const TxTitresReference& titres) { FTitres = titres; }
    virtual TxIdentiteReference Identite() { return {}; }
    QString TitreFiche() override;
    TxObjet Designation() override;
    // A code the service refuses to delete is refused before the question.
    bool ConfirmerSuppression() override;

    // The code and label fields, « Code » and « Libellé », both required.
    TZov_Champ* AjouterCode(QWidget* contenu, int x, int y, int largeur, int longueur, bool majuscules);
    TZov_Champ* AjouterLibelle(QWidget* contenu, int x, int y, int largeur, int longueur);

    void SetMessagesCode(const TxMessagesCode& messages) { FMessagesCode = messages; }
    void FigerCode(bool fige, const QString& message);
    void FigerCode(bool fige);

    // Refuses, on the code field, a new code already given.
    bool RefuserCodePris(const QString& code);
    // The write, then the pick list emptied; a failure goes back, as it
    // was raised, to the form's save, which shows it. The code written.
    QString EcrireParService(const std::function<QString()>& ecrire);
    // The same for a write that gives nothing back.
    void EnregistrerParService(const std::function<void()>& ecrire);
    // The delete of the code, refused while records carry it; a failure goes
    // back to the form's delete, which shows it.
    bool SupprimerParService(const QString& code);

    const TxServiceReference& Service() const { return FService; }

private:
    const TxServiceReference FService;
    TxMessagesCode FMessagesCode;
    TxTitresReference FTitres;
    TZov_Champ* FChCode = nullptr;
    TZov_Champ* FChLibelle = nullptr;
};

} // namespace zov
