/*
 * Declares three pairs of screens built on one pattern: a list class that adds no more than its
 * constructor to TxVueListeReference, and a form that overrides the hooks of TxVueFicheReference.
 * Each form holds its record by value beside pointers to its controls, and gives out both through
 * const accessors. The hooks for loading, writing, checking and deleting are protected, so outside
 * code reaches them through the base class's own flow. The depot and reason forms build their
 * identity from the held record, while the location form leaves Identite to the base and overrides
 * the title instead.
 */
#pragma once
// The stock's reference records: depots ("STOCKS.DEPOTS"), storage locations
// inside a depot ("STOCKS.EMPLACEMENTS") and the reasons movements carry
// ("STOCKS.MOTIFS"), each a list and its form. The rules that forbid a
// deletion or a deactivation live in the stock data; the forms say them in
// their notes and show the refusals they get.
#include "core/Types.h"
#include "data/catalogue/Depots.h"
#include "ui/forms/FicheReference.h"
#include "ui/lists/ListeReference.h"

namespace zov {

// Names alone are enough here because the header holds just pointers to these; code that calls
// through the accessors must include the controls' headers itself.
class TZov_Bouton;
class TZov_Case;
class TZov_Champ;
class TZov_Etiquette;
class TZov_ListeDeroulante;
class TZov_Memo;
class TxLiaisonVille;

// "Entrée", "Sortie" or "Les deux" as the list shows a direction.
QString LibelleSensListe(int32_t sens);
// "Entrées seulement", "Sorties seulement" or "Entrées et sorties".
QString LibelleSensFiche(int32_t sens);

// ----- Depots --------------------------------------------------------------------------------

class TxVueDepots : public TxVueListeReference {
    Q_OBJECT
public:
    explicit TxVueDepots(QWidget* parent = nullptr);
};

class TxVueFicheDepot : public TxVueFicheReference {
    Q_OBJECT
public:
    explicit TxVueFicheDepot(QWidget* parent = nullptr);

    // Refers to the form's own member: it follows later changes and dies with the form, so copy it
    // to keep a state.
    const TxDepot& Depot() const { return FDepot; }
    TZov_Champ* ChVille() const { return FChVille; }
    TZov_Case* CbActif() const { return FCbActif; }
    TZov_Etiquette* EtiPrincipal() const { return FEtiPrincipal; }
    TZov_Etiquette* EtiStock() const { return FEtiStock; }
    TZov_Bouton* BtPrincipal() const { return FBtPrincipal; }
    // Public, so the action can be run without going through the button.
    void DefinirPrincipal();

protected:
    void Charger(const QString& cle) override;
    QString Ecrire() override;
    bool SupprimerFiche() override;
    bool Valider() override;
    QString SousTitreFiche() override;
    // This form names its table itself; the location and reason forms keep the base's answer.
    QString TableZones() override { return QStringLiteral("DEPOT"); }
    // Built afresh from FDepot at each call, so a value typed but not yet copied into FDepot does
    // not show. The braces fill by position: existence, code, label.
    TxIdentiteReference Identite() override { return {FDepot.Existant, FDepot.Code, FDepot.Libelle}; }

private:
    void MajPrincipal();
    void MajUsage();

    // Null until assigned, and the accessors return these pointers unchecked.
    TZov_Champ *FChCodePostal = nullptr, *FChVille = nullptr;
    TZov_Memo* FMmAdresse = nullptr;
    TZov_ListeDeroulante* FLsPays = nullptr;
    TZov_Champ *FChTelephone = nullptr, *FChFax = nullptr, *FChResponsable = nullptr;
    TZov_Case* FCbActif = nullptr;
    TZov_Etiquette *FEtiPrincipal = nullptr, *FEtiStock = nullptr;
    TZov_Bouton* FBtPrincipal = nullptr;
    TxLiaisonVille* FLiaison = nullptr;
    TxDepot FDepot;
};

// ----- Storage locations ---------------------------------------------------------------------

class TxVueEmplacements : public TxVueListeReference {
    Q_OBJECT
public:
    explicit TxVueEmplacements(QWidget* parent = nullptr);
};

class TxVueFicheEmplacement : public TxVueFicheReference {
    Q_OBJECT
public:
    explicit TxVueFicheEmplacement(QWidget* parent = nullptr);

    const TxEmplacement& Emplacement() const { return FEmplacement; }
    TZov_ListeDeroulante* LsDepot() const { return FLsDepot; }
    TZov_Case* CbActif() const { return FCbActif; }
    TZov_Etiquette* EtiUsage() const { return FEtiUsage; }

protected:
    void Charger(const QString& cle) override;
    QString Ecrire() override;
    bool SupprimerFiche() override;
    bool Valider() override;
    QString TitreFiche() override;
    QString SousTitreFiche() override;

private:
    void Figer();
    void MajUsage();

    TZov_ListeDeroulante* FLsDepot = nullptr;
    TZov_Case* FCbActif = nullptr;
    TZov_Etiquette *FEtiRole = nullptr, *FEtiUsage = nullptr;
    // Held by value, so Emplacement() always has a record to return, even before any load.
    TxEmplacement FEmplacement;
};

// ----- Movement reasons ----------------------------------------------------------------------

class TxVueMotifsMouvement : public TxVueListeReference {
    Q_OBJECT
public:
    explicit TxVueMotifsMouvement(QWidget* parent = nullptr);
};

class TxVueFicheMotifMouvement : public TxVueFicheReference {
    Q_OBJECT
public:
    explicit TxVueFicheMotifMouvement(QWidget* parent = nullptr);

    const TxMotifMouvement& Motif() const { return FMotif; }
    TZov_ListeDeroulante* LsSens() const { return FLsSens; }
    TZov_Case* CbActif() const { return FCbActif; }
    TZov_Etiquette* EtiSysteme() const { return FEtiSysteme; }
    TZov_Etiquette* EtiUsage() const { return FEtiUsage; }

protected:
    void Charger(const QString& cle) override;
    QString Ecrire() override;
    bool SupprimerFiche() override;
    bool Valider() override;
    // Any key with text left after Rogner counts as a stored reason, and an empty one as new. The
    // other two forms keep the base's test.
    bool EstNouvelle(const QString& cle) override { return Rogner(cle).isEmpty(); }
    QString SousTitreFiche() override;
    TxIdentiteReference Identite() override { return {FMotif.Existant, FMotif.Code, FMotif.Libelle}; }

private:
    void MajUsage();

    TZov_ListeDeroulante* FLsSens = nullptr;
    TZov_Case* FCbActif = nullptr;
    TZov_Etiquette *FEtiSysteme = nullptr, *FEtiUsage = nullptr;
    TxMotifMouvement FMotif;
};

} // namespace zov
