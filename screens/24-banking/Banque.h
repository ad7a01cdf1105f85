/*
 * Gives each of three reference records a list derived from TxVueListeReference and a form derived
 * from TxVueFicheReference. A form keeps its record in one member and the text being typed in its
 * controls, so the two can differ until a save. The base classes drive the forms through the
 * protected overrides for loading, validating, writing, deleting and naming the record. The public
 * accessors expose the record and the controls without giving up ownership.
 */
#pragma once
// The banking windows: banks, payment means and payment terms, each a list
// and its form, registered under their screen keys.
#include "screens/24-banking/Installation.h"
#include "data/payments/Banques.h"
#include "data/payments/MoyensPaiement.h"
#include "data/reference/ModesReglement.h"
#include "ui/forms/FicheReference.h"
#include "ui/lists/ListeReference.h"

#include <QVector>

namespace zov {

// Only pointers to these controls appear here, so declaring them is enough and their headers stay
// with the sources that use them.
class TZov_Bouton;
class TZov_Case;
class TZov_Champ;
class TZov_Etiquette;
class TZov_ListeDeroulante;
class TZov_Nombre;
class TZov_Tableau;

// ----- Banks ---------------------------------------------------------------------------------

class TxVueBanques : public TxVueListeReference {
    Q_OBJECT
public:
    explicit TxVueBanques(QWidget* parent = nullptr);
};

class TxVueFicheBanque : public TxVueFicheReference {
    Q_OBJECT
public:
    explicit TxVueFicheBanque(QWidget* parent = nullptr);
    // The bank as last loaded or saved, not what is being typed: Ecrire replaces it only once the
    // save has returned.
    const TxBanque& Banque() const { return FBanque; }
    // These accessors return the form's own controls, created by its constructor; a caller reads
    // or drives them but does not delete them.
    TZov_Champ* ChIban() const { return FChIban; }
    TZov_Champ* ChBic() const { return FChBic; }
    TZov_Champ* ChCompte() const { return FChCompte; }
    TZov_Champ* ChJournal() const { return FChJournal; }
    TZov_Champ* ChIcs() const { return FChIcs; }
    TZov_Case* CbCaisse() const { return FCbCaisse; }
    TZov_Case* CbParDefaut() const { return FCbParDefaut; }
    TZov_Case* CbActif() const { return FCbActif; }
    TZov_Etiquette* EtiReglements() const { return FEtiReglements; }

protected:
    // An empty key starts a new bank. A key whose bank has gone throws EZov instead of showing a
    // blank record.
    void Charger(const QString& cle) override;
    // Refuses a code that is already taken. The warnings on IBAN and BIC are refreshed but do not
    // block the save.
    bool Valider() override;
    // Returns the saved bank's Id as text, the same form of key that Charger takes.
    QString Ecrire() override;
    bool SupprimerFiche() override;
    // Built from the stored record, while SousTitreFiche reads the controls: the subtitle follows
    // typing, the identity waits for the save.
    TxIdentiteReference Identite() override;
    QString SousTitreFiche() override;

private:
    // Refills the controls from FBanque, so text typed and not yet saved is lost; Charger and
    // Ecrire call it once FBanque is up to date.
    void Afficher();
    // The data service's warnings on the IBAN and the BIC as they stand.
    void MajAvis();

    // Its Existant flag tells a stored bank from a new one, and decides which Id is left out of
    // the code check and whether payments are counted.
    TxBanque FBanque;
    TZov_Champ *FChIban = nullptr, *FChBic = nullptr, *FChCompte = nullptr, *FChJournal = nullptr, *FChIcs = nullptr;
    TZov_Case *FCbCaisse = nullptr, *FCbParDefaut = nullptr, *FCbActif = nullptr;
    TZov_Etiquette* FEtiReglements = nullptr;
};

// ----- Payment means -------------------------------------------------------------------------

class TxVueMoyensPaiement : public TxVueListeReference {
    Q_OBJECT
public:
    explicit TxVueMoyensPaiement(QWidget* parent = nullptr);
};

class TxVueFicheMoyenPaiement : public TxVueFicheReference {
    Q_OBJECT
public:
    explicit TxVueFicheMoyenPaiement(QWidget* parent = nullptr);
    // Returned by reference to the form's member: it follows later changes of the record and must
    // not outlive the form.
    const TxMoyenPaiement& Moyen() const { return FMoyen; }
    TZov_ListeDeroulante* LsNorme() const { return FLsNorme; }
    TZov_ListeDeroulante* LsBanque() const { return FLsBanque; }
    TZov_Nombre* NbOrdre() const { return FNbOrdre; }
    TZov_Champ* ChCompte() const { return FChCompte; }
    TZov_Case* CbActif() const { return FCbActif; }
    TZov_Etiquette* EtiReglements() const { return FEtiReglements; }

protected:
    void Charger(const QString& cle) override;
    bool Valider() override;
    QString Ecrire() override;
    bool SupprimerFiche() override;
    TxIdentiteReference Identite() override;
    QString SousTitreFiche() override;

private:
    void Afficher();

    TxMoyenPaiement FMoyen;
    TZov_Champ* FChCompte = nullptr;
    TZov_ListeDeroulante *FLsNorme = nullptr, *FLsBanque = nullptr;
    TZov_Nombre* FNbOrdre = nullptr;
    TZov_Case* FCbActif = nullptr;
    TZov_Etiquette* FEtiReglements = nullptr;
};

// ----- Payment terms -------------------------------------------------------------------------

class TxVueModesReglement : public TxVueListeReference {
    Q_OBJECT
public:
    explicit TxVueModesReglement(QWidget* parent = nullptr);

protected:
    // Of the three lists here, the one that decides for itself which key a row stands for.
    QString CleDeLigne(int ligne) override;
};

// A due-date row without part, delay, end of month or day counts for nothing.
bool LigneModeVide(const TxLigneMode& l);
// A number typed in a due-date cell: blanks and "%" dropped, "." or ","
// decimal; empty is 0. False when it is no number.
bool LireNombreEcheance(const QString& texte, double& valeur);
// The preview of the entered rows for an invoice dated `jour`.
QString ApercuMode(const QVector<TxLigneMode>& lignes, const QDate& jour);

class TxVueFicheModeReglement : public TxVueFicheReference {
    Q_OBJECT
public:
    explicit TxVueFicheModeReglement(QWidget* parent = nullptr);
    const TxModeReglement& Mode() const { return FMode; }
    const QVector<TxLigneMode>& Lignes() const { return FLignes; }
    // Returned by value, unlike Lignes(): the caller's copy stays as it was when the form's rows
    // change afterwards.
    QVector<TxLigneMode> LignesSaisies() const;
    TZov_Tableau* TabEcheances() const { return FTab; }
    TZov_Bouton* BtRetirer() const { return FBtRetirer; }
    TZov_Etiquette* EtiApercu() const { return FEtiApercu; }
    TZov_ListeDeroulante* LsMoyen() const { return FLsMoyen; }
    TZov_Case* CbActif() const { return FCbActif; }
    // A due-date cell written as the grid does (ligne, colonne from 0).
    bool EcrireCellule(int ligne, int colonne, const QString& texte, QString& message);
    void RetirerEcheance();

protected:
    void Charger(const QString& cle) override;
    bool Valider() override;
    QString Ecrire() override;
    bool SupprimerFiche() override;
    TxIdentiteReference Identite() override;
    QString SousTitreFiche() override;

private:
    QString LireCellule(int ligne, int colonne) const;
    bool AssurerLigneLibre();
    void MajApercu();
    void MajRetirer();
    void Reafficher();
    // Const and by value: putting the entered record together leaves FMode as it is.
    TxModeReglement ModeSaisi() const;

    TxModeReglement FMode;
    // The due-date rows have their own member beside FMode; code that needs the record and its
    // rows reads both Mode() and Lignes().
    QVector<TxLigneMode> FLignes;
    TZov_Tableau* FTab = nullptr;
    TZov_Bouton* FBtRetirer = nullptr;
    TZov_Etiquette* FEtiApercu = nullptr;
    TZov_ListeDeroulante* FLsMoyen = nullptr;
    TZov_Case* FCbActif = nullptr;
};

} // namespace zov
