// Sheets of the VAT rates and carrier rate grids in the gallery: each list,
// each form, and the publishing dialog, on a scratch copy of the model.
#include "core/Connexion.h"
#include "core/Session.h"
#include "data/lists/LectureFond.h"
#include "data/reference/ListesChoix.h"
#include "screens/29-settings/Compteurs.h"
#include "screens/29-settings/GrillesTransport.h"
#include "screens/29-settings/TauxTva.h"
#include "tests/ui/foundation/support/Galerie.h"
#include "tests/ui/foundation/support/PlancheEcran.h"
#include "ui/foundation/Dialogues.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <memory>

namespace zov::test {

// Named, not anonymous: the sheets are compiled together.
namespace galerie_planche_tva_grilles {

// Draws each sheet from a temporary copy of the model database, filled with fixed rows so that the
// picture shows chosen cases. OuvrirDossier makes and opens the copy, then PlancheTva or
// PlancheGrilles puts a screen, or the picture of a dialog, into the gallery's view. They return a
// function that activates a list, or an empty one when nothing is left to run or the copy could
// not be opened. TxDossierPlanche is a child of the view and ties the shared connection and the
// directory to its life, so a sheet cannot open while another still holds the connection.
class TxDossierPlanche : public QObject {
public:
    using QObject::QObject;
    ~TxDossierPlanche() override
    {
        // Dossier is set only once this sheet has opened the connection, so a sheet that was
        // refused leaves someone else's connection alone. The close runs in the destructor body,
        // before the member is destroyed and QTemporaryDir deletes the file.
        if (Dossier)
            Connexion().Fermer();
    }
    std::unique_ptr<QTemporaryDir> Dossier;
};

bool OuvrirDossier(TxVue* vue)
{
    QString modele = qEnvironmentVariable("ZOV_MODELE");
    if (modele.isEmpty())
        modele = QCoreApplication::applicationDirPath() + QStringLiteral("/Modele.FDB");
    auto* etat = new TxDossierPlanche(vue);
    auto dossier = std::make_unique<QTemporaryDir>();
    const QString chemin = dossier->path() + QStringLiteral("/TVA.FDB");
    // The tests run in this order, so nothing is copied when a connection is already open. On a
    // refusal the local directory is removed on return, while etat stays with the view, its
    // Dossier null.
    if (Connexion().EstOuverte() || !QFileInfo::exists(modele) || !QFile::copy(modele, chemin))
        return false;
    // QFile::copy also copies the permissions: a read-only model would give a copy that refuses
    // the writes below.
    QFile::setPermissions(chemin, QFile::ReadOwner | QFile::WriteOwner);
    TxParamsConnexion p;
    p.Chemin = chemin;
    Connexion().Ouvrir(p);
    etat->Dossier = std::move(dossier);
    LectureFondActive = false;
    ConnecterPatron();
    const char* const lignes[] = {
        "UPDATE OR INSERT INTO TYPES_ARTICLE (CODE, LIBELLE, ORDRE, HERITE_COMPTES) VALUES ('UNITE', 'Pièce à l''unité', 1, FALSE) MATCHING (CODE)",
        "UPDATE OR INSERT INTO TYPES_ARTICLE (CODE, LIBELLE, ORDRE, HERITE_COMPTES) VALUES ('PRESTATION', 'Main-d''œuvre', 2, FALSE) MATCHING (CODE)",
        "UPDATE TVA SET COMPTE_TVA_COLLECTEE = '44571000020', COMPTE_TVA_DEDUCTIBLE = '44566000020' WHERE CODE = 'N20'",
        "UPDATE OR INSERT INTO TVA_COMPTES (CODE_TVA, TYPE_ARTICLE, COMPTE_VENTE, COMPTE_ACHAT) VALUES ('N20', 'UNITE', '70700000020', '60700000020') MATCHING (CODE_TVA, TYPE_ARTICLE)",
        "UPDATE TVA SET ACTIF = FALSE WHERE CODE = 'P21'",
        "INSERT INTO ARTICLES (CODE, LIBELLE, TYPE_ARTICLE, CODE_TVA) VALUES ('FH-204', 'Filtre à huile', 'UNITE', 'N20')",
        "INSERT INTO ARTICLES (CODE, LIBELLE, TYPE_ARTICLE, CODE_TVA) VALUES ('VID-5W30', 'Vidange 5W30', 'PRESTATION', 'N20')",
        "UPDATE OR INSERT INTO GRILLES_TRANSPORTEUR (CODE, LIBELLE, CALCUL_SUR, TYPE_TARIF, ACTIF) VALUES ('MESSAGERIE', 'Messagerie au poids', 'POIDS', 'HT', TRUE) MATCHING (CODE)",
        "UPDATE OR INSERT INTO GRILLES_TRANSPORTEUR (CODE, LIBELLE, CALCUL_SUR, ACTIF) VALUES ('FRANCO', 'Franco au montant', 'MONTANT', TRUE) MATCHING (CODE)",
        "UPDATE OR INSERT INTO GRILLES_TRANSPORTEUR (CODE, LIBELLE, CALCUL_SUR, ACTIF) VALUES ('VIDE', 'Grille à remplir', 'COLIS', FALSE) MATCHING (CODE)",
        "INSERT INTO GRILLES_TRANSPORTEUR_LIGNES (CODE_GRILLE, ORDRE, BORNE, MONTANT) VALUES ('MESSAGERIE', 1, 10, 12.5)",
        "INSERT INTO GRILLES_TRANSPORTEUR_LIGNES (CODE_GRILLE, ORDRE, BORNE, MONTANT) VALUES ('MESSAGERIE', 2, 30, 19.9)",
        "INSERT INTO GRILLES_TRANSPORTEUR_LIGNES (CODE_GRILLE, ORDRE, BORNE, MONTANT) VALUES ('MESSAGERIE', 3, 30, 24)",
        "INSERT INTO GRILLES_TRANSPORTEUR_LIGNES (CODE_GRILLE, ORDRE, BORNE, MONTANT) VALUES ('MESSAGERIE', 4, 100, 39)",
        "INSERT INTO GRILLES_TRANSPORTEUR_LIGNES (CODE_GRILLE, ORDRE, BORNE, MONTANT, POURCENTAGE) VALUES ('FRANCO', 1, 150, 9.9, 0)",
        "INSERT INTO GRILLES_TRANSPORTEUR_LIGNES (CODE_GRILLE, ORDRE, BORNE, MONTANT) VALUES ('FRANCO', 2, 9999999, 0)",
    };
    Connexion().DansTransaction([&] {
        for (const char* l : lignes)
            Connexion().Executer(QString::fromUtf8(l));
    });
    TxReferences::Vider();
    InstallerEcransParametres();
    return true;
}

void Remplir(TxVue* vue, QWidget* w)
{
    auto* d = new QVBoxLayout(vue);
    d->setContentsMargins(0, 0, 0, 0);
    d->addWidget(w);
}

// genre 0 is the list, 1 the form on N20, 2 the form opened with an empty code, and any other
// value the publishing dialog.
std::function<void()> PlancheTva(TxVue* vue, int genre)
{
    if (!OuvrirDossier(vue))
        return {};
    if (genre == 0) {
        auto* v = new TxVueTva(vue);
        v->SetCle(QStringLiteral("PARAM.TVA"));
        Remplir(vue, v);
        // The function holds a bare pointer to a child of vue, so it must run while the view is
        // alive.
        return [v] { v->Activer(); };
    }
    if (genre == 1 || genre == 2) {
        auto* f = new TxVueFicheTva(vue);
        f->SetCle(QStringLiteral("PARAM.TVA.FICHE"));
        Remplir(vue, f);
        f->Ouvrir(genre == 1 ? QStringLiteral("N20") : QString());
        return {};
    }
    auto* image = new QLabel(vue);
    Remplir(vue, image);
    // The hook gets the dialog and turns it into a picture in the label, sized to its contents
    // first. It answers mrCancel, so no user is needed and the publishing is not confirmed. It
    // must be in place before xPublierComptesTva is called.
    SurMontrerModal = [image](QDialog* d) {
        d->adjustSize();
        image->setPixmap(d->grab());
        return int(mrCancel);
    };
    xPublierComptesTva(QStringLiteral("N20"));
    // The hook captured the label, which dies with the view; left in place, a later dialog would
    // write to a deleted widget.
    SurMontrerModal = nullptr;
    return {};
}

std::function<void()> PlancheGrilles(TxVue* vue, bool fiche)
{
    if (!OuvrirDossier(vue))
        return {};
    if (fiche) {
        auto* f = new TxVueFicheGrilleTransport(vue);
        f->SetCle(QStringLiteral("PARAM.GRILLES_TRANSPORT.FICHE"));
        Remplir(vue, f);
        f->Ouvrir(QStringLiteral("MESSAGERIE"));
        return {};
    }
    auto* v = new TxVueGrillesTransport(vue);
    v->SetCle(QStringLiteral("PARAM.GRILLES_TRANSPORT"));
    Remplir(vue, v);
    return [v] { v->Activer(); };
}

// Registration happens during static initialisation, and the lambdas open no database until they
// are called. With the && chain, a registration that returns false stops those after it.
const bool Inscrites =
    InscrirePlanche(QStringLiteral("tva"), QSize(1200, 420), [](TxVue* v, bool) { return PlancheTva(v, 0); })
    && InscrirePlanche(QStringLiteral("tva-fiche"), QSize(760, 640), [](TxVue* v, bool) { return PlancheTva(v, 1); })
    && InscrirePlanche(QStringLiteral("tva-nouveau"), QSize(760, 640), [](TxVue* v, bool) { return PlancheTva(v, 2); })
    && InscrirePlanche(QStringLiteral("tva-publier-dialogue"), QSize(700, 400),
                       [](TxVue* v, bool) { return PlancheTva(v, 3); })
    && InscrirePlanche(QStringLiteral("grilles-transport"), QSize(1100, 360),
                       [](TxVue* v, bool) { return PlancheGrilles(v, false); })
    && InscrirePlanche(QStringLiteral("grille-transport-fiche"), QSize(800, 660),
                       [](TxVue* v, bool) { return PlancheGrilles(v, true); });

} // namespace galerie_planche_tva_grilles

} // namespace zov::test
