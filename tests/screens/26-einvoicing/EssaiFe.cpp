/*
 * Sets up and takes down the surroundings of the e-invoice window tests, and provides the scripted
 * answers their dialogs receive. A test queues answers in FSuite; each modal dialog has its texts
 * added to FVus, then takes the next answer, or is cancelled when none is left. Clic and Voir
 * build such answers, and Vu searches the recorded texts. The save question works likewise with
 * FDemandes and FChemin. The hooks and the platform address are global, so TearDown puts them back
 * before the base's tear-down.
 */
#include "tests/screens/26-einvoicing/EssaiFe.h"

#include "einvoice/EvenementsFe.h"
#include "einvoice/FluxFacture.h"
#include "einvoice/JournalPlateforme.h"
#include "ui/foundation/Theme.h"
#include "ui/lists/Fichier.h"

#include <gtest/gtest.h>

namespace zov::test {

void EssaiFe::SetUp()
{
    DossierFe::SetUp();
    ForcerPixelsParPouce(96);
    Session(true);
    DefinirAdresseApiSuperPdp(FService.Pair().Adresse());
    FabriqueFacturX() = nullptr;
    InstallerPortPlateforme();
    SurMontrerModal = [this](QDialog* d) {
        d->ensurePolished();
        // Recorded before the answer, so a dialog that ends up cancelled can be checked too.
        FVus << Textes(d);
        if (FSuite.isEmpty())
            return int(mrCancel);
        // Taken off the queue before it runs: an answer that opens another dialog leaves the
        // following answer to that one.
        const TxReponse r = FSuite.takeFirst();
        return r(d);
    };
    SurDemanderFichierExport = [this](QWidget*, const QString& titre, const QString& filtres, const QString& nom,
                                      QString& fichier, int& index) {
        FDemandes << titre + u'|' + filtres + u'|' + nom;
        if (FChemin.isEmpty())
            return false;
        fichier = FChemin;
        index = 0;
        return true;
    };
}

void EssaiFe::TearDown()
{
    SurMontrerModal = nullptr;
    SurDemanderFichierExport = nullptr;
    FabriqueFacturX() = nullptr;
    TxFluxFactures::DefinirPort({});
    DefinirAdresseApiSuperPdp(QString());
    TxPlateformes::OublierAcces();
    zov::Session().Fermer();
    zov::Session().DefinirDroits({});
    DossierFe::TearDown();
}

void EssaiFe::Session(bool admin, const TxDictionnaireDroits& droits)
{
    TxUtilisateur u;
    u.Id = 1;
    u.Code = QStringLiteral("CAMILLE");
    u.Nom = QStringLiteral("Camille");
    u.EstAdmin = admin;
    zov::Session().Ouvrir(u);
    zov::Session().DefinirDroits(droits);
}

void EssaiFe::Plateforme(const char* code, bool aLaMain)
{
    // Starts from the stored settings, so the fields not set here keep their values.
    TxReglagesPlateforme r = TxPlateformes::Lire();
    r.Code = QLatin1String(code);
    r.ModeAcces = QStringLiteral("IDENTIFIANTS");
    r.ClientId = FService.ClientId;
    r.Secret = FService.Secret;
    r.DepotALaMain = aLaMain;
    TxPlateformes::Enregistrer(r);
}

qint64 EssaiFe::Facture(const char* type, const char* prix)
{
    TxPieceVente p = Nouvelle(type, FClientFr);
    p.Lignes = {Ligne(FPneu, 2, prix, "T20", "Pce")};
    return Valider(p);
}

QString EssaiFe::Textes(QDialog* d)
{
    QStringList t{d->windowTitle()};
    for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
        t << e->Texte();
    return t.join(u'|');
}

// The answer is the button's ModalResult; its click handler is not run. A missing button fails the
// test and cancels, so the window still closes.
TxReponse EssaiFe::Clic(const QString& libelle)
{
    return [libelle](QDialog* d) {
        for (TZov_Bouton* b : d->findChildren<TZov_Bouton*>())
            if (b->Libelle() == libelle) {
                EXPECT_FALSE(b->isHidden()) << libelle.toStdString();
                EXPECT_TRUE(b->isEnabled()) << libelle.toStdString();
                return b->ModalResult();
            }
        ADD_FAILURE() << "pas de bouton " << libelle.toStdString() << " dans " << Textes(d).toStdString();
        return int(mrCancel);
    };
}

TxReponse EssaiFe::Voir(const std::function<void(QDialog*)>& voir, const char* libelle)
{
    const TxReponse clic = Clic(libelle);
    return [voir, clic](QDialog* d) {
        voir(d);
        return clic(d);
    };
}

bool EssaiFe::Vu(const QString& texte) const
{
    QString t = texte;
    // Ordinary and narrow no-break spaces become plain ones on both sides, so a test can write an
    // amount with ordinary spaces.
    t.replace(QChar(0x00A0), u' ').replace(QChar(0x202F), u' ');
    // m is a copy: the replacement leaves FVus as recorded.
    for (QString m : FVus)
        if (m.replace(QChar(0x00A0), u' ').replace(QChar(0x202F), u' ').contains(t))
            return true;
    return false;
}

} // namespace zov::test
