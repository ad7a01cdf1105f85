/*
 * Declares the form view on the single company record. The record sits in FR, and the controls are
 * private pointers that outside code reaches through getters. Loading, checking and writing are
 * protected overrides, so control comes to them through TxVueFiche, while other code uses the
 * public actions for activation, changes made elsewhere, the directory and the platform choice.
 * The legal mentions have a view of their own, held by a weak pointer because it can be absent.
 */
#pragma once
// The company record ("PARAM.SOCIETE"): identity, money and financial year,
// e-invoicing identity with the two legal mentions previewed as they are
// typed and the platform the dossier is linked to, and the legal mentions
// list in a section of its own. There is one record: the form always edits
// it and the first save creates it.
#include "data/reference/Societe.h"
#include "ui/forms/Fiche.h"

#include <QPointer>

class QScrollArea;

namespace zov {

// Bare declarations are enough for the pointers held here; code that calls a control it got from a
// getter must include that control's own header.
class TZov_Case;
class TZov_Champ;
class TZov_Date;
class TZov_Etiquette;
class TZov_ListeDeroulante;
class TZov_Memo;
class TZov_Nombre;
class TxVueMentions;

class TxVueSociete : public TxVueFiche {
    Q_OBJECT
public:
    explicit TxVueSociete(QWidget* parent = nullptr);

    // Hands out a reference to FR, not a copy: it shows later changes to the record and must not
    // be kept longer than the view.
    const TxRenseignements& Renseignements() const { return FR; }
    TZov_Champ* ChCode() const { return FChCode; }
    TZov_Champ* ChRaisonSociale() const { return FChRaisonSociale; }
    TZov_Champ* ChSiret() const { return FChSiret; }
    TZov_Champ* ChTvaIntracom() const { return FChTvaIntracom; }
    TZov_Champ* ChTelephone() const { return FChTelephone; }
    TZov_Memo* MmAdresse() const { return FMmAdresse; }
    TZov_Champ* ChEmail() const { return FChEmail; }
    TZov_Champ* ChCodePostal() const { return FChCodePostal; }
    TZov_Champ* ChVille() const { return FChVille; }
    TZov_ListeDeroulante* LsPays() const { return FLsPays; }
    TZov_Bouton* BtAnnuaire() const { return FBtAnnuaire; }
    TZov_ListeDeroulante* LsDevise() const { return FLsDevise; }
    TZov_Date* DtExerciceDebut() const { return FDtDebut; }
    TZov_Date* DtExerciceFin() const { return FDtFin; }
    TZov_Etiquette* EtiExercice() const { return FEtiExercice; }
    TZov_Champ* ChForme() const { return FChForme; }
    TZov_Nombre* NbCapital() const { return FNbCapital; }
    TZov_ListeDeroulante* LsRegistre() const { return FLsRegistre; }
    TZov_Champ* ChRegistreVille() const { return FChRegistreVille; }
    TZov_Champ* ChCodeApe() const { return FChCodeApe; }
    TZov_ListeDeroulante* LsCategorieEnt() const { return FLsCategorie; }
    TZov_Champ* ChIban() const { return FChIban; }
    TZov_Champ* ChBic() const { return FChBic; }
    TZov_ListeDeroulante* LsMoyen() const { return FLsMoyen; }
    TZov_Champ* ChAdresseFe() const { return FChAdresseFe; }
    TZov_Champ* ChAdresseFeSchema() const { return FChSchema; }
    TZov_ListeDeroulante* LsRegime() const { return FLsRegime; }
    TZov_Case* CbOptionDebits() const { return FCbDebits; }
    // This getter and the next return the preview labels, not the inputs: FEtiForme is distinct
    // from FChForme, and FEtiRegistre from FLsRegistre and FChRegistreVille.
    TZov_Etiquette* EtiMentionForme() const { return FEtiForme; }
    TZov_Etiquette* EtiMentionRegistre() const { return FEtiRegistre; }
    TZov_Bouton* BtPlateforme() const { return FBtPlateforme; }
    TZov_Etiquette* EtiPlateforme() const { return FEtiPlateforme; }
    TZov_Etiquette* EtiPays() const { return FEtiPays; }
    // Null until the Mentions section was first shown.
    TxVueMentions* Mentions() const;

    void Activer() override;
    QString TitreOnglet() override;
    void DonneesChangeesAilleurs(const QString& cle) override;
    void ReprendreAnnuaire();
    void ChoisirPlateforme();

protected:
    void Charger(const QString& cle) override;
    QString Ecrire() override;
    bool SuppressionPossible() override { return false; }
    // The key is ignored: even an empty one does not make the form treat the record as new.
    bool EstNouvelle(const QString&) override { return false; }
    bool CibleHistorique(QString& table, int64_t& id) override;
    QString TitreFiche() override;
    QString SousTitreFiche() override;
    bool Valider() override;
    TxObjet Designation() override;

private:
    void ConstruirePageFe(QWidget* p);
    void MentionChange();
    void MajMentions();
    // The data service's warnings on the identifiers as the fields stand.
    void MajAvis();
    void MajPlateforme();
    void MajExercice();
    void AfficherMentions();

    TxRenseignements FR;
    bool FCharge = false;
    // Goes back to null by itself when the mentions view is destroyed, so it must be tested at
    // each use, even after the section has been shown. Mentions() cannot be given an inline body
    // here: reading the QPointer needs the complete type, which is only declared above.
    QPointer<TxVueMentions> FMentions;
    QWidget* FPageMentions = nullptr;
    // The control pointers start at null, so a getter called before its control is made returns
    // null and not an indeterminate address.
    TZov_Champ *FChCode = nullptr, *FChRaisonSociale = nullptr, *FChSiret = nullptr, *FChTvaIntracom = nullptr,
               *FChTelephone = nullptr, *FChEmail = nullptr, *FChCodePostal = nullptr, *FChVille = nullptr;
    TZov_Memo* FMmAdresse = nullptr;
    TZov_ListeDeroulante *FLsPays = nullptr, *FLsDevise = nullptr;
    TZov_Bouton* FBtAnnuaire = nullptr;
    TZov_Etiquette *FEtiPays = nullptr, *FEtiExercice = nullptr;
    TZov_Date *FDtDebut = nullptr, *FDtFin = nullptr;
    TZov_Champ *FChForme = nullptr, *FChRegistreVille = nullptr, *FChCodeApe = nullptr, *FChIban = nullptr,
               *FChBic = nullptr, *FChAdresseFe = nullptr, *FChSchema = nullptr;
    TZov_Nombre* FNbCapital = nullptr;
    TZov_ListeDeroulante *FLsRegistre = nullptr, *FLsCategorie = nullptr, *FLsMoyen = nullptr, *FLsRegime = nullptr;
    TZov_Case* FCbDebits = nullptr;
    TZov_Etiquette *FEtiDebits = nullptr, *FEtiForme = nullptr, *FEtiRegistre = nullptr, *FEtiPlateforme = nullptr;
    TZov_Bouton* FBtPlateforme = nullptr;
};

} // namespace zov
