// Sheets of the document editor's footer: a numbered invoice with two VAT
// rates, carriage, a footer discount and a deduction, its state phrase and
// what remains to pay; a credit note. Each runs on a scratch copy of the
// model with an administrator signed in.
#include "core/Connexion.h"
#include "core/Preferences.h"
#include "core/Session.h"
#include "data/documents/EnregistrementPiece.h"
#include "data/documents/NouvellePiece.h"
#include "data/documents/TvaPiece.h"
#include "data/lists/LectureFond.h"
#include "data/payments/AppuisPaiements.h"
#include "data/reference/ListesChoix.h"
#include "tests/ui/foundation/support/Galerie.h"
#include "ui/editor/Editeur.h"
#include "ui/editor/PiecesEnAttente.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace zov::test {

namespace {

constexpr int LargeurPied = 1200, HauteurPied = 760;

// The scratch dossier, closed with the sheet.
class TxDossierPied : public QObject {
public:
    using QObject::QObject;
    ~TxDossierPied() override
    {
        Session().Fermer();
        TxPiecesVente::DefinirAppuisTotaux({});
        if (Base)
            Connexion().Fermer();
        TxReferences::Vider();
    }
    std::unique_ptr<QTemporaryDir> Base;
    int32_t Client = 0;
};

void Executer(const QString& sql, const QVariantList& p = {})
{
    Connexion().DansTransaction([&] { Connexion().Executer(sql, p); });
}

TxDossierPied* OuvrirDossierPied(TxVue* vue)
{
    auto* d = new TxDossierPied(vue);
    QString modele = qEnvironmentVariable("ZOV_MODELE");
    if (modele.isEmpty())
        modele = QCoreApplication::applicationDirPath() + QStringLiteral("/Modele.FDB");
    auto base = std::make_unique<QTemporaryDir>();
    const QString fichier = base->path() + QStringLiteral("/PIED.FDB");
    if (!QFile::copy(modele, fichier)) {
        std::fprintf(stderr, "Base modèle introuvable (%s) : pied sans dossier\n", modele.toUtf8().constData());
        return d;
    }
    QFile::setPermissions(fichier, QFile::ReadOwner | QFile::WriteOwner);
    TxParamsConnexion params;
    params.Chemin = fichier;
    Connexion().Ouvrir(params);
    d->Base = std::move(base);
    LectureFondActive = false;
    TxReferences::Vider();
    for (const char* tva : {"('N20', 'Normal', 20, TRUE)", "('R55', 'Réduit', 5.5, TRUE)"})
        Executer(QStringLiteral("INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF) VALUES ") + QString::fromUtf8(tva));
    Executer(QStringLiteral("INSERT INTO DEPOTS (CODE, LIBELLE, PRINCIPAL) VALUES ('CENTRAL', 'Central', TRUE)"));
    Executer(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('LENOIR', 'CLIENT')"));
    d->Client = Connexion().ScalaireEntier(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'LENOIR'"), {}, 0);
    TxPreferences::Ecrire(QStringLiteral("PEINTURE.INGREDIENTS"), QStringLiteral("NON"));
    TxPiecesVente::InstallerAppuisTotaux();
    InstallerAppuisPaiements();
    TxUtilisateur u;
    u.Id = 1;
    u.Code = QStringLiteral("patron");
    u.Nom = QStringLiteral("Camille Martin");
    u.EstAdmin = true;
    Session().Ouvrir(u);
    return d;
}

TxLigneVente LignePied(const char* ref, const char* libelle, double qte, double pu, bool reduit = false)
{
    TxLigneVente l;
    l.Reference = QString::fromUtf8(ref);
    l.Libelle = QString::fromUtf8(libelle);
    l.Quantite = qte;
    l.PrixUnitaireHt = Monnaie::DepuisDouble(pu);
    l.CodeTva = reduit ? QStringLiteral("R55") : QStringLiteral("N20");
    l.TauxTva = reduit ? 5.5 : 20;
    return l;
}

void MontrerEditeur(TxVue* vue, const QString& cleVue, const QString& cleEnreg)
{
    auto* f = new TxVueFicheDevis(vue);
    f->SetCle(cleVue);
    f->setGeometry(0, 0, vue->Echelle(LargeurPied), vue->Echelle(HauteurPied));
    f->Ouvrir(cleEnreg);
    f->show();
}

std::function<void()> PlancheFacturePied(TxVue* vue, bool)
{
    TxDossierPied* d = OuvrirDossierPied(vue);
    if (!d->Base)
        return {};
    TxPieceVente p = TxPiecesVente::NouvellePourClient(d->Client, QStringLiteral("FACCLI"));
    p.Facturation.Nom = QStringLiteral("Garage Lenoir");
    p.Objet = QStringLiteral("Carrosserie aile avant gauche");
    p.Lignes = {LignePied("AIL-AVG", "Aile avant gauche", 1, 186), LignePied("MO-CAR", "Main-d'œuvre carrosserie", 3.5, 62),
                LignePied("DOC-TEC", "Documentation technique", 1, 24, true)};
    p.RemisePied = 5;
    p.PortHt = Monnaie::DepuisDouble(15);
    p.PortCodeTva = QStringLiteral("N20");
    p.Libres[0].Libelle = QStringLiteral("Reprise de l'ancienne aile");
    p.Libres[0].Montant = Monnaie::DepuisDouble(-20);
    const qint64 id = TxPiecesVente::EnregistrerValide(p);
    MontrerEditeur(vue, QStringLiteral("VENTES.FACTURES.FICHE"), QString::number(id));
    return {};
}

std::function<void()> PlancheAvoir(TxVue* vue, bool)
{
    TxDossierPied* d = OuvrirDossierPied(vue);
    if (!d->Base)
        return {};
    TxPieceVente p = TxPiecesVente::NouvellePourClient(d->Client, QStringLiteral("AVOCLI"));
    p.Facturation.Nom = QStringLiteral("Garage Lenoir");
    p.Objet = QStringLiteral("Retour d'un phare non monté");
    p.Lignes = {LignePied("PH-AVD", "Phare avant droit", 1, 142.5)};
    MontrerEditeur(vue, QStringLiteral("VENTES.AVOIRS.FICHE"), DeposerPieceEnAttente(p));
    return {};
}

const bool InscritesPied =
    InscrirePlanche(QStringLiteral("editeur-facture-pied"), QSize(LargeurPied, HauteurPied), PlancheFacturePied)
    && InscrirePlanche(QStringLiteral("editeur-avoir"), QSize(LargeurPied, HauteurPied), PlancheAvoir);

} // namespace

} // namespace zov::test
