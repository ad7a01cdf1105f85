/*
 * Builds the two fields and keeps pointers to them, which the freezing and refusing methods use
 * unchecked, so AjouterCode has to run before FigerCode or RefuserCodePris. Titles are worked out
 * at each call from Identite() and FTitres, so they follow the record shown. Writes run a callback
 * from the derived form, then empty the reference lists of the same service.
 */
#include "ui/forms/FicheReference.h"

#include "core/Connexion.h"
#include "core/Langue.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"

#include <utility>

namespace zov {

QWidget* AjouterPageReference(TxVueFiche* fiche, int largeur, int hauteur, int glyphe)
{
    return AjouterPage(fiche, Traduire("Général"), largeur, hauteur, glyphe);
}

TxVueFicheReference::TxVueFicheReference(TxServiceReference service, QWidget* parent)
    : TxVueFiche(parent), FService(std::move(service))
{
}

QString TxVueFicheReference::TitreFiche()
{
    const TxIdentiteReference r = Identite();
    // A stored record with code VIR and label Virement gives « VIR  -  Virement ».
    return r.Existant ? r.Code + QStringLiteral("  -  ") + r.Libelle : FTitres.Nouveau;
}

QString TxVueFicheReference::TitreOnglet()
{
    if (!FTitres.OngletParCode)
        return TitreFiche();
    const TxIdentiteReference r = Identite();
    // A new record takes NouvelOnglet, or Nouveau when that one is empty.
    return r.Existant ? r.Code : FTitres.NouvelOnglet.isEmpty() ? FTitres.Nouveau : FTitres.NouvelOnglet;
}

TxObjet TxVueFicheReference::Designation()
{
    const TxObjet& o = FTitres.Objet;
    if (o.EstVide())
        return TxVueFiche::Designation();
    // A feminine object whose determiner is dLes falls through with the masculine ones and is
    // named by its form.
    if (o.Feminin() && o.Determinant() != TxDeterminant::dLes)
        return o;
    return TxObjet::La(Traduire("fiche") + u' ' + o.ApresDe());
}

TZov_Champ* TxVueFicheReference::AjouterCode(QWidget* contenu, int x, int y, int largeur, int longueur, bool majuscules)
{
    FChCode = xPlacer(new TZov_Champ, contenu, x, y, largeur, 72);
    FChCode->setObjectName(QStringLiteral("Code"));
    FChCode->SetTitre(Traduire("Code"));
    FChCode->SetObligatoire(true);
    FChCode->SetLongueurMax(longueur);
    if (majuscules)
        FChCode->SetMajuscules(true);
    return FChCode;
}

TZov_Champ* TxVueFicheReference::AjouterLibelle(QWidget* contenu, int x, int y, int largeur, int longueur)
{
    FChLibelle = xPlacer(new TZov_Champ, contenu, x, y, largeur, 72);
    FChLibelle->setObjectName(QStringLiteral("Libelle"));
    FChLibelle->SetTitre(Traduire("Libellé"));
    FChLibelle->SetObligatoire(true);
    FChLibelle->SetLongueurMax(longueur);
    return FChLibelle;
}

void TxVueFicheReference::FigerCode(bool fige, const QString& message)
{
    FChCode->SetLectureSeule(fige);
    FChCode->SetMessage(fige ? message : FMessagesCode.Libre);
    FChCode->SetMessageDetail(fige ? FMessagesCode.DetailFige : FMessagesCode.DetailLibre);
}

bool TxVueFicheReference::ConfirmerSuppression()
{
    // Named by its code, as in the list: « La suppression du mode de règlement VIR45FM n'a pas abouti : … ».
    const QString code = FChCode ? Rogner(FChCode->Texte()) : QString();
    const TxObjet objet = FTitres.Objet.EstVide() ? Designation() : FTitres.Objet;
    // A refusal ends here, before the base class gets to ask its question.
    if (!RefusAvantSuppression(FService, code, objet.Suivi(code)))
        return false;
    return TxVueFiche::ConfirmerSuppression();
}

void TxVueFicheReference::FigerCode(bool fige) { FigerCode(fige, Traduire("Figé : déjà référencé")); }

// True means the code is refused and the caller has to stop; the field then carries the message
// and the focus.
bool TxVueFicheReference::RefuserCodePris(const QString& code)
{
    if (!FService.Existe(code))
        return false;
    FChCode->Refuser(Traduire("Ce code est déjà attribué"));
    FChCode->Focaliser();
    return true;
}

QString TxVueFicheReference::EcrireParService(const std::function<QString()>& ecrire)
{
    const QString code = ecrire();
    // Reached only once ecrire has returned: an exception passes straight through and leaves the
    // lists as they were.
    ViderListesReference(FService);
    return code;
}

void TxVueFicheReference::EnregistrerParService(const std::function<void()>& ecrire)
{
    ecrire();
    ViderListesReference(FService);
}

bool TxVueFicheReference::SupprimerParService(const QString& code)
{
    // A failure, of the refusal's reading or of the delete, goes to the
    // form's delete, which names what did not happen.
    return SupprimerReference(FService, code, QString());
}

} // namespace zov
