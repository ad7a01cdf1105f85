// Sheets "grille" and "regles" of the gallery. "grille": a grouped list
// with totals, a selection, colour rules, frozen columns scrolled, the SQL
// chip and a column being dragged out; below, a filtered list that matches
// nothing with a column dragged onto the banner. "regles": the rules
// dialog and the one-rule editor. Both run on a scratch copy of the model;
// live (galerie --vivant grille), on 100,000 generated customers read in
// the background, with the rules dialog behind the header menu.
#include "core/Connexion.h"
#include "data/lists/LectureFond.h"
#include "tests/ui/foundation/support/Galerie.h"
#include "data/lists/Dispositions.h"
#include "tests/ui/lists/support/ClientsEssai.h"
#include "tests/ui/lists/support/ListeClientsEssai.h"
#include "ui/foundation/Dialogues.h"
#include "ui/lists/Vues.h"
#include "ui/lists/Grille.h"
#include "ui/lists/Regles.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>

namespace zov::test {

// Named, not anonymous: the sheets are compiled together.
namespace galerie_planche_grille {

// What a sheet holds and changes in the process, put back with its view.
class TxEtatGrille : public QObject {
public:
    using QObject::QObject;
    ~TxEtatGrille() override
    {
        Pilotes.clear();
        Sources.clear();
        LectureFondActive = false;
        AttendreLecturesFond(20000);
        if (Dossier)
            Connexion().Fermer();
    }
    std::unique_ptr<QTemporaryDir> Dossier;
    std::vector<std::unique_ptr<TxSourceListe>> Sources;
    TxListeReglesCouleur Regles;
    std::vector<std::shared_ptr<void>> Pilotes;
};

QString ModeleDesEssais()
{
    const QString env = qEnvironmentVariable("ZOV_MODELE");
    return !env.isEmpty() ? env : QCoreApplication::applicationDirPath() + QStringLiteral("/Modele.FDB");
}

bool OuvrirDossier(TxEtatGrille* etat, int clients)
{
    auto dossier = std::make_unique<QTemporaryDir>();
    const QString chemin = dossier->path() + QStringLiteral("/GRILLE.FDB");
    if (!QFileInfo::exists(ModeleDesEssais()) || !QFile::copy(ModeleDesEssais(), chemin)) {
        std::fprintf(stderr, "Base modèle introuvable (%s) : grille sans lignes\n", ModeleDesEssais().toUtf8().constData());
        return false;
    }
    QFile::setPermissions(chemin, QFile::ReadOwner | QFile::WriteOwner);
    TxParamsConnexion p;
    p.Chemin = chemin;
    Connexion().Ouvrir(p);
    etat->Dossier = std::move(dossier);
    QElapsedTimer t;
    t.start();
    CreerClientsEssai(clients);
    if (clients > 10000)
        std::fprintf(stderr, "%d clients créés en %lld ms\n", clients, t.elapsed());
    return true;
}

void Souris(QWidget* w, QEvent::Type type, QPoint p)
{
    QMouseEvent e(type, p, w->mapToGlobal(p), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

void ReglesExemple(TxListeReglesCouleur& regles)
{
    regles.push_back(RegleEssai(QStringLiteral("ACTIF"), orEgal, QStringLiteral("Non"), 0x00F2EFEC, 0x0085766A, false, crLigne));
    regles.push_back(RegleEssai(QStringLiteral("NOM"), orCommencePar, QStringLiteral("Garage"), clNone, 0x00C46F1F, true, crLigne));
    regles.push_back(RegleEssai(QStringLiteral("VILLE"), orEgal, QStringLiteral("Annecy"), 0x00D8F7FC, clNone, false, crCellule));
    regles.push_back(RegleEssai(QStringLiteral("CODE"), orContient, QStringLiteral("99"), 0x00E8E8FD, 0x002828C9, true, crLigne));
}

int Visible(TxSourceListe& s, const QString& nom)
{
    for (int i = 0; i < s.NbColonnesVisibles(); ++i)
        if (s.ColonneVisible(i)->Nom == nom)
            return i;
    return -1;
}

std::function<void()> PlancheGrille(TxVue* vue, bool vivant)
{
    auto* etat = new TxEtatGrille(vue);
    const int ppp = PixelsParPouce(vue);
    const auto e = [ppp](int v) { return Echelle(v, ppp); };
    const bool base = OuvrirDossier(etat, vivant ? 100000 : 400);

    if (vivant) {
        LectureFondActive = true;
        etat->Sources.push_back(SourceClientsEssai());
        TxSourceListe* s = etat->Sources.back().get();
        auto* g = new TxGrilleListe(vue);
        g->setGeometry(e(12), e(12), e(1176), e(736));
        g->SetAvecTotaux(true);
        ReglesExemple(etat->Regles);
        g->SetRegles(&etat->Regles);
        g->OnRegles = [g, etat, s](QObject*) {
            if (xEditerRegles(etat->Regles, s))
                g->update();
        };
        g->OnRequete = [](QObject*) { Informer(TxPhrase::DuProgramme(QStringLiteral("Action « Condition de sélection » à brancher."))); };
        if (base)
            g->SetSource(s);
        return [g] {
            g->setFocus();
            g->Rafraichir();
        };
    }

    // 1. Grouped by town with totals, rules, a selection, two frozen
    // columns scrolled sideways, the SQL chip, a column dragged out.
    auto* g1 = new TxGrilleListe(vue);
    g1->setGeometry(e(12), e(12), e(1076), e(470));
    g1->SetAvecTotaux(true);
    g1->SetColonnesFigees(2);
    ReglesExemple(etat->Regles);
    g1->SetRegles(&etat->Regles);
    // 2. A filter that matches nothing; a column dragged to the banner.
    auto* g2 = new TxGrilleListe(vue);
    g2->setGeometry(e(12), e(496), e(1076), e(250));
    if (!base)
        return {};
    etat->Sources.push_back(SourceClientsEssai());
    TxSourceListe* s1 = etat->Sources.back().get();
    s1->Colonne(QStringLiteral("NOM"))->Largeur = 420;
    s1->Colonne(QStringLiteral("VILLE"))->Largeur = 200;
    s1->DefinirRequete(QStringLiteral("ACTIF IS TRUE OR CODE_POSTAL STARTING WITH '7'"));
    s1->DefinirTri({{QStringLiteral("CODE"), stCroissant}, {QStringLiteral("NOM"), stDecroissant}});
    s1->DefinirRegroupement({QStringLiteral("VILLE")});
    g1->SetSource(s1);
    g1->Rafraichir();
    g1->BasculerGroupe(1);
    g1->SelectionnerLignes({2, 3, 5});
    g1->AllerA(3);
    g1->SelectionnerLignes({2, 3, 5});
    g1->SetDecalageX(e(120));

    etat->Sources.push_back(SourceClientsEssai());
    TxSourceListe* s2 = etat->Sources.back().get();
    s2->Colonne(QStringLiteral("VILLE"))->Filtre = QStringLiteral("Paris");
    s2->Colonne(QStringLiteral("CREE_LE"))->Filtre = QStringLiteral(">01/01/2024");
    g2->SetSource(s2);
    g2->Rafraichir();

    return [g1, g2, s1, s2, e] {
        // The drags happen once the grids are shown, as a person's would.
        const int nom = Visible(*s1, QStringLiteral("ENCOURS"));
        const QPoint tete(g1->GaucheColonne(nom) + g1->LargeurColonne(nom) / 2, g1->ZoneEnTete().center().y());
        Souris(g1, QEvent::MouseButtonPress, tete);
        Souris(g1, QEvent::MouseMove, QPoint(tete.x() - e(40), g1->ZoneDonnees().y() + e(120)));
        const int ville = Visible(*s2, QStringLiteral("CODE_POSTAL"));
        const QPoint tete2(g2->GaucheColonne(ville) + g2->LargeurColonne(ville) / 2, g2->ZoneEnTete().center().y());
        Souris(g2, QEvent::MouseButtonPress, tete2);
        Souris(g2, QEvent::MouseMove, QPoint(tete2.x() + e(60), g2->ZoneBandeau().center().y()));
    };
}

std::function<void()> PlancheRegles(TxVue* vue, bool vivant)
{
    auto* etat = new TxEtatGrille(vue);
    const int ppp = PixelsParPouce(vue);
    const auto e = [ppp](int v) { return Echelle(v, ppp); };
    const bool base = OuvrirDossier(etat, 60);
    TxSourceListe* s = nullptr;
    if (base) {
        etat->Sources.push_back(SourceClientsEssai());
        s = etat->Sources.back().get();
        s->Colonne(QStringLiteral("CODE_POSTAL"))->Visible = false;
        s->Recharger();
    }
    ReglesExemple(etat->Regles);
    etat->Regles[1]->Active = false;
    etat->Regles.push_back(RegleEssai(QStringLiteral("CODE_POSTAL"), orCommencePar, QStringLiteral("38"), 0x00E9F5E4,
                                 clNone, false, crLigne));
    auto regles = std::make_shared<TxPiloteRegles>(etat->Regles, s);
    regles->Remplir(2);
    // The editor of a rule with a custom background and unreadable text.
    auto regle = std::make_shared<TxRegleCouleur>();
    regle->Colonne = QStringLiteral("VILLE");
    regle->Valeur = QStringLiteral("Grenoble");
    regle->Fond = 0x00A0C8F0;
    regle->Texte = 0x00B0D9F9;
    regle->Gras = true;
    auto editeur = std::make_shared<TxPiloteRegle>(*regle, s, QStringLiteral("Règle de couleur"));
    etat->Pilotes = {regle, regles, editeur};
    if (vivant) {
        auto* b1 = AjouterBouton(vue, QStringLiteral("Couleurs conditionnelles…"), 12, 12, 220, TxGenreBouton::gbPrimaire);
        b1->OnClick = [etat, s](QObject*) { xEditerRegles(etat->Regles, s); };
        auto* b2 = AjouterBouton(vue, QStringLiteral("Nouvelle règle…"), 244, 12, 160, TxGenreBouton::gbSecondaire);
        b2->OnClick = [s](QObject*) {
            TxRegleCouleur r;
            xEditerRegle(r, s, QStringLiteral("Nouvelle règle de couleur"));
        };
        return {};
    }
    // Both dialogs shown inside the sheet.
    QWidget* d1 = regles->Fenetre();
    d1->setParent(vue, Qt::Widget);
    d1->move(e(12), e(12));
    d1->show();
    QWidget* d2 = editeur->Fenetre();
    d2->setParent(vue, Qt::Widget);
    d2->move(e(12), e(460));
    d2->show();
    return {};
}

// A list screen of customers: a filter typed, a row selected; live, over
// 100,000 customers with the active/inactive menu.
std::function<void()> PlancheListe(TxVue* vue, bool vivant)
{
    auto* etat = new TxEtatGrille(vue);
    const bool base = OuvrirDossier(etat, vivant ? 100000 : 400);
    ReglagesListeEssai() = {};
    ReglagesListeEssai().MenuActif = true;
    ReglagesListeEssai().AvecAction = true;
    auto* liste = new TxListeClientsEssai(vue);
    liste->SetCle(QStringLiteral("TIERS.CLIENTS"));
    auto* disposition = new QVBoxLayout(vue);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(liste);
    if (!base)
        return {};
    LectureFondActive = vivant;
    if (vivant)
        return [liste] { liste->Activer(); };
    liste->Activer();
    liste->Source()->Colonne(QStringLiteral("VILLE"))->Filtre = QStringLiteral("V");
    liste->Rafraichir();
    // Moving the current row starts a new selection: the move comes first.
    liste->Grille()->AllerA(2);
    liste->Grille()->SelectionnerLignes({1, 2, 4});
    return {};
}

// A list whose reading met a server that does not answer: its sentence,
// « Réessayer », no count.
std::function<void()> PlancheListeSansServeur(TxVue* vue, bool)
{
    auto* etat = new TxEtatGrille(vue);
    const bool base = OuvrirDossier(etat, 40);
    ReglagesListeEssai() = {};
    auto* liste = new TxListeClientsEssai(vue);
    liste->SetCle(QStringLiteral("TIERS.CLIENTS"));
    auto* disposition = new QVBoxLayout(vue);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(liste);
    if (!base)
        return {};
    LectureFondActive = false;
    liste->Activer();
    liste->Source()->PoserServeurAbsent();
    liste->Grille()->Reprendre();
    return {};
}

// Two lists that say why they are empty or what was refused: above, the
// customers narrowed to none, the filters that did it named; below, a date
// filter that names no date, said under its cell and in the footer.
std::function<void()> PlancheListesQuiDisentPourquoi(TxVue* vue, bool)
{
    auto* etat = new TxEtatGrille(vue);
    const bool base = OuvrirDossier(etat, 40);
    ReglagesListeEssai() = {};
    auto* haut = new TxListeClientsEssai(vue);
    haut->SetCle(QStringLiteral("TIERS.CLIENTS"));
    auto* bas = new TxListeClientsEssai(vue);
    bas->SetCle(QStringLiteral("TIERS.CLIENTS"));
    auto* disposition = new QVBoxLayout(vue);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(haut);
    disposition->addWidget(bas);
    if (!base)
        return {};
    LectureFondActive = false;
    haut->Activer();
    haut->Source()->Colonne(QStringLiteral("VILLE"))->Filtre = QStringLiteral("=Nulle-Part");
    haut->Rafraichir();
    bas->Activer();
    return [bas] {
        TxGrilleListe* g = bas->Grille();
        g->EditerFiltre(QStringLiteral("CREE_LE"));
        if (QLineEdit* e = g->EditeurFiltre()) {
            e->setText(QStringLiteral("32/13/2026"));
            QKeyEvent entree(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(e, &entree);
        }
    };
}

// The dialog as it first shows, put on the sheet as a picture.
QLabel* ImageDialogue(TxVue* vue, int x, int y, const std::function<void()>& ouvrir,
                      const std::function<void(QDialog*)>& preparer = {})
{
    auto* image = new QLabel(vue);
    image->move(Echelle(x, PixelsParPouce(vue)), Echelle(y, PixelsParPouce(vue)));
    const auto avant = SurMontrerModal;
    SurMontrerModal = [image, preparer](QDialog* d) {
        if (preparer)
            preparer(d);
        d->show();
        QCoreApplication::processEvents();
        image->setPixmap(d->grab());
        image->adjustSize();
        d->hide();
        return int(mrCancel);
    };
    ouvrir();
    SurMontrerModal = avant;
    return image;
}

// The saved-views dialog over three views, one imposed; the condition
// dialog with an accepted condition, and one the server refused.
std::function<void()> PlancheVues(TxVue* vue, bool vivant)
{
    auto* etat = new TxEtatGrille(vue);
    if (!OuvrirDossier(etat, 300))
        return {};
    etat->Sources.push_back(SourceClientsEssai());
    TxSourceListe* s = etat->Sources.back().get();
    const QString cle = QStringLiteral("TIERS.CLIENTS");
    {
        TxDispositionListe d;
        s->DefinirTri({{QStringLiteral("VILLE"), stCroissant}, {QStringLiteral("NOM"), stCroissant}});
        d.Capturer(*s, true);
        d.Requete = QStringLiteral("ENCOURS > 1000");
        d.AjouterRegle(RegleEssai(QStringLiteral("ACTIF"), orEgal, QStringLiteral("Non"), 0x00F2EFEC, 0x0085766A, false));
        TxDispositions::EnregistrerNommee(cle, QStringLiteral("Clients de Lyon"), d, false);
        TxDispositions::EnregistrerNommee(cle, QStringLiteral("Atelier"), d, true);
        TxDispositions::EnregistrerNommee(cle, QStringLiteral("Comptabilité"), d, true);
        TxDispositions::Imposer(cle, QStringLiteral("Comptabilité"), true);
    }
    if (vivant) {
        auto* b1 = AjouterBouton(vue, QStringLiteral("Vues enregistrées…"), 12, 12, 200, TxGenreBouton::gbPrimaire);
        b1->OnClick = [s, cle](QObject*) {
            TxDispositionListe d;
            xGererVues(cle, s, nullptr, &d);
        };
        auto* b2 = AjouterBouton(vue, QStringLiteral("Condition de sélection…"), 224, 12, 220, TxGenreBouton::gbSecondaire);
        b2->OnClick = [s](QObject*) { xEditerRequete(s); };
        return {};
    }
    ImageDialogue(vue, 12, 12, [s, cle] {
        TxDispositionListe d;
        xGererVues(cle, s, nullptr, &d);
    });
    s->DefinirRequete(QStringLiteral("VILLE = 'Lyon' AND ENCOURS >= 1000"));
    ImageDialogue(vue, 500, 12, [s] { xEditerRequete(s); });
    s->DefinirRequete(QStringLiteral("VILLLE = 'Lyon'"));
    ImageDialogue(vue, 500, 470, [s] { xEditerRequete(s); });
    return {};
}

[[maybe_unused]] const bool Inscrite = InscrirePlanche(QStringLiteral("grille"), QSize(1100, 760), PlancheGrille) &&
                                       InscrirePlanche(QStringLiteral("regles"), QSize(690, 1020), PlancheRegles) &&
                                       InscrirePlanche(QStringLiteral("listes"), QSize(1100, 620), PlancheListe) &&
                                       InscrirePlanche(QStringLiteral("listes-qui-disent-pourquoi"), QSize(1100, 760),
                                                       PlancheListesQuiDisentPourquoi) &&
                                       InscrirePlanche(QStringLiteral("liste-serveur-absent"), QSize(1100, 420),
                                                       PlancheListeSansServeur) &&
                                       InscrirePlanche(QStringLiteral("vues"), QSize(1180, 920), PlancheVues);

} // namespace galerie_planche_grille

} // namespace zov::test
