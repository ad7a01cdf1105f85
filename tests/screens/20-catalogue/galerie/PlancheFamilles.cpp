// Sheets of the article families in the gallery, on a scratch copy of the
// model: the list with a small tree, the form's general page and its
// accounts page.
#include "core/Connexion.h"
#include "core/Session.h"
#include "data/catalogue/Articles.h"
#include "data/lists/LectureFond.h"
#include "data/reference/Familles.h"
#include "data/reference/ListesChoix.h"
#include "screens/20-catalogue/FamillesArticle.h"
#include "tests/ui/foundation/support/Galerie.h"
#include "ui/foundation/Sections.h"
#include "ui/foundation/Controles.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>
#include <tuple>

namespace zov::test {

// Named, not anonymous: the sheets are compiled together.
namespace galerie_planche_familles {

// Each sheet function gets a parent view, fills it with a screen of the article families and hands
// back a callable to run later, or an empty one. The data comes first: the model base is copied to
// a temporary folder, opened with an admin session and seeded with families, articles and
// accounts. An object parented to the view ends the session, closes that connection and empties
// the reference lists when the view goes, so a sheet's data lasts as long as its view. Where the
// base cannot be opened, the view stays empty.
class TxEtatFamilles : public QObject {
public:
    using QObject::QObject;
    ~TxEtatFamilles() override
    {
        Session().Fermer();
        // The folder is set only once this sheet has opened the connection, so a connection that
        // was already open is left alone. The member is destroyed after this body, hence the base
        // is closed before its file is removed.
        if (Dossier)
            Connexion().Fermer();
        TxReferences::Vider();
    }
    std::unique_ptr<QTemporaryDir> Dossier;
};

// A copy of the model with a braking and engine tree and a few articles.
bool Ouvrir(TxVue* vue)
{
    auto* etat = new TxEtatFamilles(vue);
    QString modele = qEnvironmentVariable("ZOV_MODELE");
    if (modele.isEmpty())
        modele = QCoreApplication::applicationDirPath() + QStringLiteral("/Modele.FDB");
    auto dossier = std::make_unique<QTemporaryDir>();
    const QString chemin = dossier->path() + QStringLiteral("/FAMILLES.FDB");
    // The tests run in this order, so nothing is copied when a connection is already open or the
    // model is absent. On return the local folder object removes its directory.
    if (Connexion().EstOuverte() || !QFileInfo::exists(modele) || !QFile::copy(modele, chemin)) {
        std::fprintf(stderr, "Base modèle introuvable (%s) : familles sans dossier\n", modele.toUtf8().constData());
        return false;
    }
    // QFile::copy carries the permissions over, so a read-only model would give a copy that cannot
    // be written.
    QFile::setPermissions(chemin, QFile::ReadOwner | QFile::WriteOwner);
    TxParamsConnexion p;
    p.Chemin = chemin;
    Connexion().Ouvrir(p);
    etat->Dossier = std::move(dossier);
    LectureFondActive = false;
    TxUtilisateur u;
    u.Id = 1;
    u.Code = QStringLiteral("patron");
    u.EstAdmin = true;
    Session().Ouvrir(u);
    Connexion().DansTransaction([] {
        Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO TYPES_ARTICLE (CODE, LIBELLE, COMPORTEMENT) "
                                            "VALUES ('UNITE', 'Unité', 'UNITE') MATCHING (CODE)"));
    });
    // Parents are listed before their children, so FREINS exists when PLAQUETTES names it.
    for (const auto& [code, libelle, parent, coef, valo] :
         {std::tuple{"FREINS", "Freinage", "", 1.65, "PAMP"}, std::tuple{"PLAQUETTES", "Plaquettes et garnitures", "FREINS", 1.8, "PAMP"},
          std::tuple{"DISQUES", "Disques et tambours", "FREINS", 1.6, "DERPA"}, std::tuple{"MOTEUR", "Moteur", "", 1.5, ""},
          std::tuple{"FILTRES", "Filtration", "MOTEUR", 1.9, "FIFO"}, std::tuple{"ACCESS", "Accessoires", "", 2.0, ""}}) {
        TxFamilleArticle f = TxFamillesArticle::Nouveau();
        f.Code = QString::fromLatin1(code);
        f.Libelle = QString::fromUtf8(libelle);
        f.CodeParent = QString::fromLatin1(parent);
        // The level follows from the parent: FREINS has none and gets 1, PLAQUETTES under FREINS
        // gets 2. A third level in the list would need another rule.
        f.Niveau = f.CodeParent.isEmpty() ? 1 : 2;
        f.Coefficient = coef;
        f.Valorisation = QString::fromLatin1(valo);
        f.UniteVente = f.UniteStockage = QStringLiteral("U");
        f.EquivStockageVente = 1;
        TxFamillesArticle::Enregistrer(f);
    }
    for (const auto& [code, famille] : {std::pair{"PLAQ-AV-308", "PLAQUETTES"}, std::pair{"PLAQ-AR-308", "PLAQUETTES"},
                                         std::pair{"DISQ-AV-308", "DISQUES"}, std::pair{"FILTRE-HUILE", "FILTRES"}}) {
        TxArticle a = TxArticles::Nouveau(QStringLiteral("UNITE"));
        a.Code = QString::fromLatin1(code);
        a.Libelle = a.Code;
        a.Famille = QString::fromLatin1(famille);
        TxArticles::Enregistrer(a);
    }
    // PLAQUETTES is the family the form sheets open, so their accounts page has a row to show.
    TxFamillesArticle::EnregistrerComptes(QStringLiteral("PLAQUETTES"),
                                          {{QStringLiteral("N20"), {}, 20, QStringLiteral("707100"), QStringLiteral("607100")}});
    TxReferences::Vider();
    return true;
}

// The view must have no layout yet, since a widget takes only one. Adding the widget makes the
// view its owner.
void Remplir(TxVue* vue, QWidget* w)
{
    auto* d = new QVBoxLayout(vue);
    d->setContentsMargins(0, 0, 0, 0);
    d->addWidget(w);
}

std::function<void()> PlancheFamilles(TxVue* vue, bool)
{
    if (!Ouvrir(vue))
        return {};
    auto* v = new TxVueFamillesArticle(vue);
    v->SetCle(QStringLiteral("CATALOGUE.FAMILLES"));
    Remplir(vue, v);
    // Activation is left to the caller, who must run it while the view, which owns v, still
    // exists.
    return [v] { v->Activer(); };
}

TxVueFicheFamilleArticle* Fiche(TxVue* vue)
{
    auto* f = new TxVueFicheFamilleArticle(vue);
    f->SetCle(QStringLiteral("CATALOGUE.FAMILLES.FICHE"));
    Remplir(vue, f);
    f->Ouvrir(QStringLiteral("PLAQUETTES"));
    return f;
}

std::function<void()> PlancheFicheFamille(TxVue* vue, bool)
{
    if (Ouvrir(vue))
        Fiche(vue);
    return {};
}

std::function<void()> PlancheFicheFamilleComptes(TxVue* vue, bool)
{
    if (Ouvrir(vue))
        Fiche(vue)->Sections()->Activer(QStringLiteral("COMPTES"));
    return {};
}

// Registration happens while this constant is initialised. The chain stops at the first call that
// returns false, leaving the later sheets unregistered.
const bool Inscrites = InscrirePlanche(QStringLiteral("catalogue-familles"), QSize(1200, 360), PlancheFamilles)
    && InscrirePlanche(QStringLiteral("catalogue-fiche-famille"), QSize(780, 600), PlancheFicheFamille)
    && InscrirePlanche(QStringLiteral("catalogue-fiche-famille-comptes"), QSize(780, 600), PlancheFicheFamilleComptes);

} // namespace galerie_planche_familles

} // namespace zov::test
