/*
 * Declares two lists, their two forms and a screen that combines the lists. The lists add little
 * to their base class beyond a description and a check on the key before a deletion. The forms
 * fill in the base class's hooks for loading, checking, saving and deleting, around one record
 * kept in FEtat. The combined screen holds no records: it passes its calls on to the visible list,
 * or to both where the hidden one matters too.
 */
#pragma once
// The quote follow-up states ("PARAM.ETATS_SUIVI") and the record states of
// articles, customers and suppliers ("PARAM.ETATS"): their lists, their forms
// and the combined screen "PARAM.ETATS_TOUS" that shows both lists as two
// sections. A state is keyed by its id; its code may change, and the rows
// that carry it follow in the same save.
#include "data/reference/TablesReference.h"
#include "ui/forms/FicheReference.h"
#include "ui/lists/ListeReference.h"

namespace zov {

class TZov_Case;
class TZov_ListeDeroulante;
class TZov_Nombre;
class TZov_Sections;

class TxVueEtatsSuivi : public TxVueListeReference {
    Q_OBJECT
public:
    explicit TxVueEtatsSuivi(QWidget* parent = nullptr);

protected:
    // Returns false, with no message from here, for a key that is not a positive number.
    bool SupprimerCle(const QString& cle) override;
};

class TxVueEtats : public TxVueListeReference {
    Q_OBJECT
public:
    explicit TxVueEtats(QWidget* parent = nullptr);

protected:
    bool SupprimerCle(const QString& cle) override;
};

class TxVueFicheEtatSuivi : public TxVueFicheReference {
    Q_OBJECT
public:
    explicit TxVueFicheEtatSuivi(QWidget* parent = nullptr);
    // The record as last loaded or saved; what is being typed is only in the controls.
    const TxEtatSuivi& Etat() const { return FEtat; }
    TZov_Nombre* NbOrdre() const { return FNbOrdre; }
    TZov_Case* CbBloque() const { return FCbBloque; }
    TZov_Case* CbActif() const { return FCbActif; }

protected:
    void Charger(const QString& cle) override;
    QString Ecrire() override;
    bool SupprimerFiche() override;
    bool EstNouvelle(const QString& cle) override;
    TxIdentiteReference Identite() override;
    QString SousTitreFiche() override;
    bool Valider() override;

private:
    // Replaced in two places only: on loading, and after a save that did not throw.
    TxEtatSuivi FEtat;
    TZov_Nombre* FNbOrdre = nullptr;
    TZov_Case *FCbBloque = nullptr, *FCbActif = nullptr;
};

class TxVueFicheEtat : public TxVueFicheReference {
    Q_OBJECT
public:
    explicit TxVueFicheEtat(QWidget* parent = nullptr);
    const TxEtat& Etat() const { return FEtat; }
    TZov_ListeDeroulante* LsDomaine() const { return FLsDomaine; }
    TZov_Nombre* NbOrdre() const { return FNbOrdre; }
    TZov_ListeDeroulante* LsEffet() const { return FLsEffet; }
    TZov_Case* CbActif() const { return FCbActif; }

protected:
    void Charger(const QString& cle) override;
    QString Ecrire() override;
    bool SupprimerFiche() override;
    bool EstNouvelle(const QString& cle) override;
    TxIdentiteReference Identite() override;
    QString SousTitreFiche() override;
    bool Valider() override;

private:
    // Its Domaine is the stored one, which Valider compares with the drop-down list to detect a
    // change of domain.
    TxEtat FEtat;
    // FLsEffet shows as two choices what the record keeps as one boolean.
    TZov_ListeDeroulante *FLsDomaine = nullptr, *FLsEffet = nullptr;
    TZov_Nombre* FNbOrdre = nullptr;
    TZov_Case* FCbActif = nullptr;
};

class TxVueEtatsTous : public TxVue {
    Q_OBJECT
public:
    explicit TxVueEtatsTous(QWidget* parent = nullptr);
    TZov_Sections* Sections() const { return FSections; }
    TxVueEtatsSuivi* Devis() const { return FDevis; }
    TxVueEtats* Autres() const { return FAutres; }
    // The list of the section on display; the quotes' list when no other section is active.
    TxVueFichier* VueActive() const;

    void Activer() override;
    // True only when both lists agree to close, including the one not on display.
    bool PeutFermer() override;
    // Refreshes the list on display only; the hidden one is left as it is.
    void Rafraichir() override;
    void MajTheme() override;
    bool TraiterTouche(int& touche, Qt::KeyboardModifiers shift) override;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    TZov_Sections* FSections = nullptr;
    TxVueEtatsSuivi* FDevis = nullptr;
    TxVueEtats* FAutres = nullptr;
};

} // namespace zov
