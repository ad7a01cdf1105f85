// Sheets of the extra fields and of the processing menu in the gallery: the
// list and the form of each, on a scratch copy of the model.
#include "core/Connexion.h"
#include "core/MenuTraitements.h"
#include "core/Session.h"
#include "core/Zones.h"
#include "data/lists/LectureFond.h"
#include "screens/29-settings/Compteurs.h"
#include "screens/29-settings/ListeTraitements.h"
#include "screens/29-settings/Zones.h"
#include "tests/ui/foundation/support/Galerie.h"
#include "tests/ui/foundation/support/PlancheEcran.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Registre.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <memory>

namespace zov::test {

// Named, not anonymous: the sheets are compiled together.
namespace galerie_planche_zones_menu {

// Shows the extra fields and the processing menu, as list or form, over a temporary copy of the
// model database. OuvrirDossier opens the copy, the sheet writes its sample rows, and only then is
// the screen built and filled. Lists are activated later by the returned function, whereas forms
// are opened at once and return an empty one, as does a sheet whose copy could not be opened.
// TxDossierPlanche, a child of the view, closes the shared connection and withdraws the menu's
// screen hook when the view goes.
class TxDossierPlanche : public QObject {
public:
    using QObject::QObject;
    ~TxDossierPlanche() override
    {
        // A null Dossier means that this sheet never opened the connection, which must then stay
        // as it was. Closing comes before the member's own destruction, which deletes the
        // directory and the database in it.
        if (Dossier)
            Connexion().Fermer();
        // Outside the test on purpose of order: clearing does not depend on the copy, and only
        // PlancheMenu sets this hook.
        SurEcransDuMenu = nullptr;
    }
    std::unique_ptr<QTemporaryDir> Dossier;
};

bool OuvrirDossier(TxVue* vue)
{
    auto* etat = new TxDossierPlanche(vue);
    QString modele = qEnvironmentVariable("ZOV_MODELE");
    if (modele.isEmpty())
        modele = QCoreApplication::applicationDirPath() + QStringLiteral("/Modele.FDB");
    auto dossier = std::make_unique<QTemporaryDir>();
    const QString chemin = dossier->path() + QStringLiteral("/ZONES.FDB");
    if (Connexion().EstOuverte() || !QFileInfo::exists(modele) || !QFile::copy(modele, chemin))
        return false;
    QFile::setPermissions(chemin, QFile::ReadOwner | QFile::WriteOwner);
    TxParamsConnexion p;
    p.Chemin = chemin;
    Connexion().Ouvrir(p);
    // The directory is handed over only after Ouvrir, since a non-null Dossier is what makes the
    // destructor close the connection. Until then the local pointer deletes it on any early
    // return.
    etat->Dossier = std::move(dossier);
    LectureFondActive = false;
    ConnecterPatron();
    InstallerEcransParametres();
    TxZones::Invalider();
    return true;
}

// addWidget makes w a child of vue, which then owns it. A widget takes only one layout, so this is
// called once per view.
void Remplir(TxVue* vue, QWidget* w)
{
    auto* d = new QVBoxLayout(vue);
    d->setContentsMargins(0, 0, 0, 0);
    d->addWidget(w);
}

void CreerZones()
{
    struct {
        const char* Emplacement;
        const char* Nom;
        const char* Libelle;
        const char* Type;
        int Longueur;
    } zones[] = {
        {"CLIENT", "FLOTTE", "Taille de la flotte", "NOMBRE", 0},
        {"CLIENT", "CONTACT_ATELIER", "Contact atelier", "TEXTE", 40},
        {"ARTICLE", "EMPLACEMENT_VO", "Emplacement au parc", "CHOIX", 0},
        {"PIECE_VENTE", "BON_COMMANDE", "Bon de commande client", "TEXTE", 30},
    };
    for (const auto& z : zones) {
        TxZone d = TxZones::Nouvelle(QString::fromLatin1(z.Emplacement));
        d.Nom = QString::fromLatin1(z.Nom);
        d.Libelle = QString::fromUtf8(z.Libelle);
        d.TypeZone = QString::fromLatin1(z.Type);
        // A length of 0 in the table keeps the length that TxZones::Nouvelle gave: FLOTTE keeps
        // it, CONTACT_ATELIER gets 40.
        if (z.Longueur)
            d.Longueur = z.Longueur;
        // The choices are one text with a line for each: here three, for EMPLACEMENT_VO alone.
        if (d.TypeZone == QLatin1String("CHOIX"))
            d.Choix = QStringLiteral("Allée A\nAllée B\nRéserve");
        if (d.Emplacement == QLatin1String("PIECE_VENTE"))
            d.TypesPieces = QStringLiteral("CDECLI,FACCLI");
        d.EnColonne = true;
        // The order is taken from NombrePour just before each creation, for the field's own
        // location: where it returns 0, the field gets order 1. Computing all the orders before
        // the first Creer would give both CLIENT fields the same one.
        d.Ordre = TxZones::NombrePour(d.Emplacement) + 1;
        TxZones::Creer(d);
    }
}

std::function<void()> PlancheZones(TxVue* vue, bool fiche)
{
    if (!OuvrirDossier(vue))
        return {};
    CreerZones();
    if (fiche) {
        auto* f = new TxVueFicheZone(vue);
        f->SetCle(QStringLiteral("PARAM.ZONES_SUP.FICHE"));
        Remplir(vue, f);
        // The form wants the identifier as text, and CreerZones does not keep the ones it creates,
        // so it is read back by name. BON_COMMANDE is the one sample attached to sales documents,
        // with its two document types. The preview is shown once the field is loaded.
        f->Ouvrir(QString::number(Connexion().ScalaireEntier(
            QStringLiteral("SELECT ID_ZONE FROM ZONES_SUPPLEMENTAIRES WHERE NOM = 'BON_COMMANDE'"), {}, 0)));
        f->MontrerApercu();
        return {};
    }
    auto* v = new TxVueZones(vue);
    v->SetCle(QStringLiteral("PARAM.ZONES_SUP"));
    Remplir(vue, v);
    return [v] { v->Activer(); };
}

std::function<void()> PlancheMenu(TxVue* vue, bool fiche)
{
    if (!OuvrirDossier(vue))
        return {};
    // Offers a single screen, the one that the ECRAN row below has as its target, so code and
    // label agree with the sample. It is set only after the copy has opened, and before the list
    // or form is built.
    SurEcransDuMenu = [] {
        TxCodeLibelle e;
        e.Code = QStringLiteral("TIERS.CLIENTS");
        e.Libelle = QStringLiteral("Tiers ▸ Clients");
        return QVector<TxCodeLibelle>{e};
    };
    // One row for each of five kinds: program, screen, separator, address and document. The
    // separator has neither label nor target, only the program has arguments, and the document is
    // inactive.
    const char* const lignes[] = {
        "INSERT INTO MENU_TRAITEMENTS (ORDRE, LIBELLE, SORTE, CIBLE, ARGUMENTS, ACTIF) VALUES (1, 'Copie des photos', "
        "'PROGRAMME', '/usr/local/bin/copie-photos', '--dossier %REPERTOIRE%', TRUE)",
        "INSERT INTO MENU_TRAITEMENTS (ORDRE, LIBELLE, SORTE, CIBLE, ACTIF) VALUES (2, 'Clients', 'ECRAN', 'TIERS.CLIENTS', TRUE)",
        "INSERT INTO MENU_TRAITEMENTS (ORDRE, LIBELLE, SORTE, ACTIF) VALUES (3, NULL, 'SEPARATEUR', TRUE)",
        "INSERT INTO MENU_TRAITEMENTS (ORDRE, LIBELLE, SORTE, CIBLE, ACTIF) VALUES (4, 'Catalogue du fournisseur', 'ADRESSE', "
        "'https://catalogue.exemple.fr', TRUE)",
        "INSERT INTO MENU_TRAITEMENTS (ORDRE, LIBELLE, SORTE, CIBLE, ACTIF) VALUES (5, 'Ancienne procédure', 'DOCUMENT', "
        "'/srv/partage/Procedure.pdf', FALSE)",
    };
    Connexion().DansTransaction([&] {
        for (const char* l : lignes)
            Connexion().Executer(QString::fromUtf8(l));
    });
    if (fiche) {
        auto* f = new TxVueFicheMenuTraitement(vue);
        f->SetCle(QStringLiteral("ADMIN.MENU_TRAITEMENTS.FICHE"));
        Remplir(vue, f);
        // The inserts give no ID_TRAITEMENT, so the row is found by its order. Order 1 is the
        // program, the only sample that fills the arguments.
        f->Ouvrir(QString::number(Connexion().ScalaireEntier(
            QStringLiteral("SELECT ID_TRAITEMENT FROM MENU_TRAITEMENTS WHERE ORDRE = 1"), {}, 0)));
        return {};
    }
    auto* v = new TxVueMenuTraitements(vue);
    v->SetCle(QStringLiteral("ADMIN.MENU_TRAITEMENTS"));
    Remplir(vue, v);
    return [v] { v->Activer(); };
}

const bool Inscrites =
    InscrirePlanche(QStringLiteral("zones-supplementaires"), QSize(1100, 380),
                    [](TxVue* v, bool) { return PlancheZones(v, false); })
    && InscrirePlanche(QStringLiteral("zone-fiche"), QSize(1000, 720), [](TxVue* v, bool) { return PlancheZones(v, true); })
    && InscrirePlanche(QStringLiteral("menu-traitements"), QSize(1100, 380),
                       [](TxVue* v, bool) { return PlancheMenu(v, false); })
    && InscrirePlanche(QStringLiteral("menu-traitement-fiche"), QSize(760, 640),
                       [](TxVue* v, bool) { return PlancheMenu(v, true); });

} // namespace galerie_planche_zones_menu

} // namespace zov::test
