/*
 * Shows the assistant's exchange journal as a consultation list and opens two text boxes from it.
 * The rows come from the query of SqlHistoriqueCouts and are laid out by DefinirColonnes and
 * DispositionStandard. A row without a form of its own goes through OuvrirSansFiche, which turns
 * its key into an id and lets TexteEchange build the text. The "TOTAUX" button reaches
 * ExecuterAction, which shows what TexteTotaux returns. Both text builders are static and display
 * nothing themselves.
 */
#include "screens/29-settings/Consommation.h"

#include "screens/29-settings/Journal.h"

#include "assistant/JournalAssistant.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "data/lists/Modele.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Theme.h"

namespace zov {

namespace {

// Long answers stay readable in a box.
constexpr int ReponseMax = 1500;

} // namespace

TxVueConsommationIA::TxVueConsommationIA(QWidget* parent) : TxVueConsultation(parent)
{
    SetTitre(Traduire("Consommation de l'assistant"));
    AjouterBouton(QStringLiteral("TOTAUX"), Traduire("Totaux du mois…"), GlypheStatistiques, TxGenreBouton::gbSecondaire);
    // Called from this constructor because C++ does not dispatch to this class's overrides while a
    // base constructor runs.
    Construire();
}

QString TxVueConsommationIA::NomSingulier() { return Traduire("échange"); }
QString TxVueConsommationIA::NomPluriel() { return Traduire("échanges"); }
QString TxVueConsommationIA::SqlListe() { return SqlHistoriqueCouts(); }

void TxVueConsommationIA::DefinirColonnes()
{
    Source()->ViderColonnes();
    AjouterColonne(QStringLiteral("QUAND"), Traduire("Quand"), tcDateHeure, 150, true, true);
    AjouterColonne(QStringLiteral("UTILISATEUR"), Traduire("Utilisateur"), tcTexte, 140);
    AjouterColonne(QStringLiteral("POSTE"), Traduire("Poste"), tcTexte, 110);
    AjouterColonne(QStringLiteral("QUESTION_COURTE"), Traduire("Question"), tcTexte, 340);
    AjouterColonne(QStringLiteral("NB_RECHERCHES"), Traduire("Recherches"), tcEntier, 90);
    AjouterColonne(QStringLiteral("QUESTIONS"), Traduire("Décompté"), tcEntier, 80);
    AjouterColonne(QStringLiteral("COUT"), Traduire("Coût (c €)"), tcDecimal, 90);
    AjouterColonne(QStringLiteral("MODELE"), Traduire("Modèle"), tcTexte, 140);
    AjouterColonne(QStringLiteral("JETONS_ENTREE"), Traduire("Entrée"), tcEntier, 80);
    AjouterColonne(QStringLiteral("JETONS_CACHE"), Traduire("Cache lu"), tcEntier, 90);
    AjouterColonne(QStringLiteral("JETONS_CACHE_ECRIT"), Traduire("Cache écrit"), tcEntier, 90);
    AjouterColonne(QStringLiteral("JETONS_SORTIE"), Traduire("Sortie"), tcEntier, 80);
    AjouterColonne(QStringLiteral("DUREE_MS"), Traduire("Durée (ms)"), tcEntier, 90);
    AjouterColonne(QStringLiteral("ISSUE"), Traduire("Issue"), tcTexte, 90);
}

void TxVueConsommationIA::DispositionStandard()
{
    TxVueFichier::DispositionStandard();
    // The id breaks ties, so exchanges logged at the same instant keep a fixed order, highest id
    // first.
    Source()->DefinirTri({{QStringLiteral("QUAND"), stDecroissant}, {QStringLiteral("ID_ECHANGE"), stDecroissant}});
    for (const char* echec : {"ERREUR", "REFUS", "COUPE"})
        AjouterRegleLigne(Disposition(), QStringLiteral("ISSUE"), QString::fromLatin1(echec), Couleurs().Danger);
}

QString TxVueConsommationIA::TexteTotaux(const QDate& aujourdhui)
{
    // The period starts on the first of the given day's month: for 16 March it runs from 1 March
    // to 16 March.
    return StatistiquesAssistant(QDate(aujourdhui.year(), aujourdhui.month(), 1), aujourdhui);
}

bool TxVueConsommationIA::TexteEchange(qint64 id, QString& texte)
{
    QString question, reponse, recherches;
    // Cleared before the read, so a failed lookup leaves the caller an empty text rather than its
    // previous one.
    texte.clear();
    if (!LireEchange(id, question, reponse, recherches))
        return false;
    // Only the answer is cut: one of 2000 characters keeps its first 1500 plus the ellipsis, while
    // question and searches are shown whole.
    if (reponse.size() > ReponseMax)
        reponse = reponse.left(ReponseMax) + QStringLiteral("…");
    const QString crlf = QStringLiteral("\r\n");
    texte = Traduire("Question :") + crlf + Rogner(question) + crlf + crlf + Traduire("Réponse :") + crlf + Rogner(reponse);
    if (!Rogner(recherches).isEmpty())
        texte += crlf + crlf + Traduire("Recherches :") + crlf + Rogner(recherches);
    return true;
}

bool TxVueConsommationIA::ExecuterAction(const QString& cle)
{
    if (cle != QLatin1String("TOTAUX"))
        return false;
    Informer(TxPhrase::DuProgramme(TexteTotaux(Horloge ? Horloge() : QDate::currentDate())), Traduire("Totaux du mois"));
    return true;
}

void TxVueConsommationIA::OuvrirSansFiche(int ligne)
{
    bool ok = false;
    const qint64 id = CleDeLigne(ligne).toLongLong(&ok);
    QString texte;
    // A key that is not a number, or an exchange that can no longer be read, opens nothing and
    // shows no message.
    if (ok && TexteEchange(id, texte))
        Informer(TxPhrase::DuProgramme(texte), Traduire("Détail de l'échange"));
}

} // namespace zov
