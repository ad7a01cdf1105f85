// Sheets of the list tools: the advanced list after a run and with its
// table names open, the shared layouts, the event log, the assistant's
// usage log and the print settings, on a scratch copy of the model.
#include "screens/29-settings/Compteurs.h"
#include "screens/29-settings/Consommation.h"
#include "screens/29-settings/DispositionsCommunes.h"
#include "screens/29-settings/Journal.h"
#include "screens/29-settings/ListeAvancee.h"
#include "screens/29-settings/ParametrageEditions.h"
#include "tests/ui/editor/galerie/DossierGalerie.h"
#include "ui/forms/Tableau.h"
#include "ui/lists/Grille.h"
#include "ui/shell/Navigation.h"

#include <QDateTime>
#include <QPlainTextEdit>
#include <QThread>
#include <QVBoxLayout>

namespace zov::test {

// Named, not anonymous: the sheets are compiled together.
namespace galerie_planches_outils {

using namespace galerie_editeur;

// The hook of the shared layouts, taken back with the sheet.
class TxEtatOutils : public TxEtatEditeur {
public:
    using TxEtatEditeur::TxEtatEditeur;
    // Runs before the destructor of TxEtatEditeur, so the hook is gone before the base class
    // cleans up. Every sheet here uses this state, though only PlancheDispositions sets the hook.
    ~TxEtatOutils() override { SurCheminEcran = nullptr; }
};

// Common start of the sheets: they only test the returned pointer, null meaning that the copy
// could not be opened and nothing was written. It must come before Ecran, which looks screens up
// in the registry.
TxEtatOutils* DossierOutils(TxVue* vue)
{
    auto* etat = new TxEtatOutils(vue);
    if (!OuvrirCopie(etat, QStringLiteral("OUTILS.FDB")))
        return nullptr;
    ConnecterAdministrateur();
    InstallerEcransParametres();
    // Writes five customers, CLI001 to CLI005, each with a main billing address linked through the
    // identifier returned into I. The last value of each DECODE is its default: K = 2 gives
    // Atelier Le Goff in Brest, and K = 5, which is not listed, gives Taxi Quéré in Concarneau.
    Sql(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER; DECLARE K INTEGER = 1; BEGIN WHILE (K <= 5) DO BEGIN "
        "INSERT INTO TIERS (TYPE_TIERS, CODE) VALUES ('CLIENT', 'CLI00' || :K) RETURNING ID_TIERS INTO :I; "
        "INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, VILLE, FACTURATION_PRINCIPALE) VALUES (:I, DECODE(:K, 1, "
        "'Garage du Port', 2, 'Atelier Le Goff', 3, 'Carrosserie Morvan', 4, 'Transports Kerné', 'Taxi Quéré'), "
        "DECODE(:K, 1, 'Quimper', 2, 'Brest', 3, 'Morlaix', 4, 'Quimper', 'Concarneau'), TRUE); K = K + 1; END END"));
    return etat;
}

// Builds the screen registered under cle and lays it out over the whole view. The cast gives null
// when the registered class is not a V, and the sheet then returns an empty function. The same key
// goes to the registry and to SetCle.
template <class V> V* Ecran(TxVue* vue, const char* cle)
{
    auto* v = dynamic_cast<V*>(TxRegistreVues::Classe(QString::fromLatin1(cle))(vue));
    if (!v)
        return nullptr;
    v->SetCle(QString::fromLatin1(cle));
    auto* d = new QVBoxLayout(vue);
    d->setContentsMargins(0, 0, 0, 0);
    d->addWidget(v);
    return v;
}

// A query being read: « Arrêter » in place of « Exécuter ».
std::function<void()> PlancheListeAvanceeLecture(TxVue* vue)
{
    if (!DossierOutils(vue))
        return {};
    auto* v = Ecran<TxVueListeAvancee>(vue, "OUTILS.LISTE_AVANCEE");
    if (!v)
        return {};
    return [v] {
        v->Activer();
        v->Editeur()->setPlainText(QStringLiteral("SELECT COUNT(*) AS ID FROM RDB$RELATION_FIELDS A, RDB$RELATION_FIELDS B"));
        // The query is only put in the editor, never run: the reading state is shown by hand, so
        // the picture does not depend on catching a real query in time.
        v->MontrerLecture(true);
    };
}

// Runs a real query on the five customers; with completion, it then adds an unfinished JOIN and
// opens the table names over the result.
std::function<void()> PlancheListeAvancee(TxVue* vue, bool completion)
{
    if (!DossierOutils(vue))
        return {};
    auto* v = Ecran<TxVueListeAvancee>(vue, "OUTILS.LISTE_AVANCEE");
    if (!v)
        return {};
    return [vue, v, completion] {
        v->Activer();
        v->Editeur()->setPlainText(QStringLiteral("SELECT T.ID_TIERS, T.CODE, A.NOM, A.VILLE FROM TIERS T\n"
                                                  "JOIN TIERS_ADRESSES A ON A.ID_TIERS = T.ID_TIERS"));
        v->Executer();
        // The page comes off the main thread: the picture waits for its values.
        for (int i = 0; i < 1000 && (v->Source()->PageEnAttente(0) || v->Source()->PageEnCours()); ++i) {
            // The events processed here let the page reach the main thread, and the pause leaves
            // the reader time to work. A thousand turns of 5 ms bound the wait to roughly five
            // seconds plus the painting; after that the sheet goes on with whatever has arrived.
            v->Grille()->repaint();
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
        if (completion) {
            v->Editeur()->setFocus();
            v->Editeur()->moveCursor(QTextCursor::End);
            v->Editeur()->insertPlainText(QStringLiteral("\nJOIN "));
            // The cursor must already stand after the added JOIN, since the names are opened for
            // that place with V_ as prefix. Events are processed so that the window is drawn
            // before CopierFenetre copies it, and it is closed only after the copy.
            v->OuvrirTables(QStringLiteral("V_"));
            QCoreApplication::processEvents();
            CopierFenetre(vue, v->Completion()->Fenetre());
            v->Completion()->Fermer();
        }
    };
}

std::function<void()> PlancheDispositions(TxVue* vue)
{
    if (!DossierOutils(vue))
        return {};
    // Turns a list's key into its path in the navigation. A key that is not found gives an empty
    // string rather than a null access. It is set before the screen is built and activated.
    SurCheminEcran = [](const QString& cle) {
        const TxNoeudNav* n = Navigation().Trouver(cle);
        return n ? n->Chemin() : QString();
    };
    // Two layouts share the key TIERS.CLIENTS, one imposed and one not, so the picture shows both
    // states for the same list.
    const struct {
        const char* Cle;
        const char* Nom;
        bool Imposee;
    } lignes[] = {{"TIERS.CLIENTS", "Atelier", true},
                  {"TIERS.CLIENTS", "Comptabilité", false},
                  {"CATALOGUE.ARTICLES", "Magasin", false},
                  {"ANCIEN.ECRAN", "Reprise", false}};
    for (const auto& l : lignes)
        Sql(QStringLiteral("INSERT INTO LISTES_DISPOSITIONS (CLE_LISTE, NOM, IMPOSEE, PORTEE, CONTENU) "
                           "VALUES (?, ?, ?, 'MAISON', '')"),
            {QString::fromLatin1(l.Cle), QString::fromUtf8(l.Nom), l.Imposee});
    auto* v = Ecran<TxVueDispositionsCommunes>(vue, "PARAM.DISPOSITIONS");
    if (!v)
        return {};
    return [v] {
        v->Activer();
        v->Tableau()->AllerA(1, 2, false);
    };
}

std::function<void()> PlancheJournal(TxVue* vue)
{
    if (!DossierOutils(vue))
        return {};
    // Only the sheet's own events, not those of the customers written above.
    Sql(QStringLiteral("DELETE FROM JOURNAL_AUDIT"));
    // A fixed time, not the current one, keeps the picture the same from one run to the next. The
    // offsets are seconds back from 15:42:10: -300 gives 15:37:10 and -7200 gives 13:42:10.
    const QDateTime t(QDate(2026, 12, 17), QTime(15, 42, 10));
    const struct {
        int Secondes;
        const char* Action;
        const char* Table;
        int Id;
        const char* Detail;
    } lignes[] = {
        {0, "CREATION", "TIERS", 12, "CODE: CLI006\nNOM: Garage de l'Odet"},
        {-40, "MODIF", "ARTICLES", 311, "PRIX_VENTE: 12,50 -> 13,90"},
        {-300, "SUPPR", "TIERS", 9, "CODE: CLI009"},
        {-900, "CNX_ECHEC", "", 0, "Mot de passe refusé pour « paul »"},
        {-3600, "CNX", "", 0, "Poste ATELIER-2"},
        {-7200, "MODIF_LOT", "ARTICLES", 0, "Mise à jour des tarifs : 42 articles"},
    };
    // An empty table name or an identifier of 0 is passed as an empty QVariant, for no value. The
    // identifier decides the label too: 12 gives « Fiche 12 », while the MODIF_LOT row keeps its
    // table ARTICLES but has neither identifier nor label.
    for (const auto& l : lignes)
        Sql(QStringLiteral("INSERT INTO JOURNAL_AUDIT (HORODATAGE, ID_UTILISATEUR, POSTE, CLE_FONCTION, ACTION, TABLE_CIBLE, "
                           "ID_CIBLE, LIBELLE_CIBLE, DETAIL) VALUES (?, NULL, 'ATELIER-2', 'TIERS.CLIENTS.FICHE', ?, ?, ?, ?, ?)"),
            {t.addSecs(l.Secondes), QString::fromLatin1(l.Action),
             *l.Table ? QVariant(QString::fromLatin1(l.Table)) : QVariant(), l.Id > 0 ? QVariant(l.Id) : QVariant(),
             l.Id > 0 ? QVariant(QStringLiteral("Fiche %1").arg(l.Id)) : QVariant(), QString::fromUtf8(l.Detail)});
    auto* v = Ecran<TxVueJournal>(vue, "ADMIN.JOURNAL");
    if (!v)
        return {};
    // The sheet's events are of a fixed day: no twelve months' filter.
    return [v] {
        v->Activer();
        // The filter is cleared after the activation, and the list must then be refreshed to be
        // read without it. The column may be missing, hence the test.
        if (TxColonneListe* c = v->Source()->Colonne(QStringLiteral("QUAND")))
            c->Filtre.clear();
        v->Rafraichir();
    };
}

std::function<void()> PlancheConsommation(TxVue* vue)
{
    if (!DossierOutils(vue))
        return {};
    const QDateTime t(QDate(2026, 12, 17), QTime(10, 5));
    // The rows cover three outcomes, OK, REFUS and COUPE, with the refused question the only one
    // without cached tokens.
    const struct {
        int Minutes;
        const char* Question;
        const char* Issue;
        int Entree, Sortie, Cache;
    } lignes[] = {
        {0, "Quels devis de plus de 1 000 € attendent une réponse ?", "OK", 5120, 640, 20480},
        {-12, "Combien de vidanges en novembre ?", "OK", 3310, 220, 20480},
        {-50, "Supprime les clients inactifs", "REFUS", 1200, 80, 0},
        {-90, "Chiffre d'affaires de l'atelier par mois", "COUPE", 9800, 4096, 20480},
    };
    // The offsets are in minutes and addSecs takes seconds, hence the factor 60: -12 is 720
    // seconds before 10:05, so 09:53. Answer, counts of searches and questions, and duration are
    // the same for all rows.
    for (const auto& l : lignes)
        Sql(QStringLiteral("INSERT INTO ASSISTANT_ECHANGES (DEMANDE_LE, ID_UTILISATEUR, POSTE, QUESTION, REPONSE, NB_RECHERCHES, "
                           "QUESTIONS, MODELE, JETONS_ENTREE, JETONS_SORTIE, JETONS_CACHE, JETONS_CACHE_ECRIT, ISSUE, "
                           "DUREE_MS) VALUES (?, NULL, 'ACCUEIL', ?, 'Réponse.', 1, 1, 'claude-sonnet', ?, ?, ?, 0, ?, 4200)"),
            {t.addSecs(l.Minutes * 60), QString::fromUtf8(l.Question), l.Entree, l.Sortie, l.Cache,
             QString::fromLatin1(l.Issue)});
    auto* v = Ecran<TxVueConsommationIA>(vue, "ADMIN.CONSOMMATION_IA");
    if (!v)
        return {};
    return [v] { v->Activer(); };
}

// Adds no rows of its own: the screen shows the print settings as the copy holds them.
std::function<void()> PlancheEditions(TxVue* vue)
{
    if (!DossierOutils(vue))
        return {};
    auto* v = Ecran<TxVueParametrageEditions>(vue, "ADMIN.EDITIONS");
    if (!v)
        return {};
    return [v] { v->Activer(); };
}

// Each sheet is registered with its name and picture size before main runs. The second argument of
// the lambdas is ignored, and the two variants of the advanced list differ only by the flag they
// pass.
const bool InscritesOutils =
    InscrirePlanche(QStringLiteral("liste-avancee"), QSize(1100, 600),
                    [](TxVue* v, bool) { return PlancheListeAvancee(v, false); })
    && InscrirePlanche(QStringLiteral("liste-avancee-tables"), QSize(1100, 600),
                       [](TxVue* v, bool) { return PlancheListeAvancee(v, true); })
    && InscrirePlanche(QStringLiteral("liste-avancee-lecture"), QSize(1100, 600),
                       [](TxVue* v, bool) { return PlancheListeAvanceeLecture(v); })
    && InscrirePlanche(QStringLiteral("dispositions-communes"), QSize(900, 520),
                       [](TxVue* v, bool) { return PlancheDispositions(v); })
    && InscrirePlanche(QStringLiteral("journal-evenements"), QSize(1200, 520),
                       [](TxVue* v, bool) { return PlancheJournal(v); })
    && InscrirePlanche(QStringLiteral("consommation-assistant"), QSize(1200, 520),
                       [](TxVue* v, bool) { return PlancheConsommation(v); })
    && InscrirePlanche(QStringLiteral("parametrage-editions"), QSize(900, 420),
                       [](TxVue* v, bool) { return PlancheEditions(v); });

} // namespace galerie_planches_outils

} // namespace zov::test
