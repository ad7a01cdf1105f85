#include "screens/29-settings/Consommation.h"

#include "screens/29-settings/Journal.h"

#include "assistant/JournalAssistant.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "data/lists/Modele.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Theme.h"

namespace zov {

namespace {

QString T(const char* t) { return Traduire(QString::fromUtf8(t)); }

// Long answers stay readable in a box.
constexpr int ReponseMax = 1500;

} // namespace

TxVueConsommationIA::TxVueConsommationIA(QWidget* parent) : TxVueFichier(parent)
{
    SetTitre(T("Consommation de l'assistant"));
    AjouterBouton(QStringLiteral("TOTAUX"), T("Totaux du mois…"), 0xE9D9, TxGenreBouton::gbSecondaire);
    Construire();
}

QString TxVueConsommationIA::NomSingulier() { return T("échange"); }
QString TxVueConsommationIA::NomPluriel() { return T("échanges"); }
QString TxVueConsommationIA::SqlListe() { return SqlHistoriqueCouts(); }

void TxVueConsommationIA::DefinirColonnes()
{
    Source()->ViderColonnes();
    AjouterColonne(QStringLiteral("QUAND"), T("Quand"), tcDateHeure, 150, true, true);
    AjouterColonne(QStringLiteral("UTILISATEUR"), T("Utilisateur"), tcTexte, 140);
    AjouterColonne(QStringLiteral("POSTE"), T("Poste"), tcTexte, 110);
    AjouterColonne(QStringLiteral("QUESTION_COURTE"), T("Question"), tcTexte, 340);
    AjouterColonne(QStringLiteral("NB_RECHERCHES"), T("Recherches"), tcEntier, 90);
    AjouterColonne(QStringLiteral("QUESTIONS"), T("Décompté"), tcEntier, 80);
    AjouterColonne(QStringLiteral("COUT"), T("Coût (c €)"), tcDecimal, 90);
    AjouterColonne(QStringLiteral("MODELE"), T("Modèle"), tcTexte, 140);
    AjouterColonne(QStringLiteral("JETONS_ENTREE"), T("Entrée"), tcEntier, 80);
    AjouterColonne(QStringLiteral("JETONS_CACHE"), T("Cache lu"), tcEntier, 90);
    AjouterColonne(QStringLiteral("JETONS_CACHE_ECRIT"), T("Cache écrit"), tcEntier, 90);
    AjouterColonne(QStringLiteral("JETONS_SORTIE"), T("Sortie"), tcEntier, 80);
    AjouterColonne(QStringLiteral("DUREE_MS"), T("Durée (ms)"), tcEntier, 90);
    AjouterColonne(QStringLiteral("ISSUE"), T("Issue"), tcTexte, 90);
}

void TxVueConsommationIA::DispositionStandard()
{
    TxVueFichier::DispositionStandard();
    Source()->DefinirTri({{QStringLiteral("QUAND"), stDecroissant}, {QStringLiteral("ID_ECHANGE"), stDecroissant}});
    for (const char* echec : {"ERREUR", "REFUS", "COUPE"})
        AjouterRegleLigne(Disposition(), QStringLiteral("ISSUE"), QString::fromLatin1(echec), Couleurs().Danger);
}

QString TxVueConsommationIA::TexteTotaux(const QDate& aujourdhui)
{
    return StatistiquesAssistant(QDate(aujourdhui.year(), aujourdhui.month(), 1), aujourdhui);
}

bool TxVueConsommationIA::TexteEchange(qint64 id, QString& texte)
{
    QString question, reponse, recherches;
    texte.clear();
    if (!LireEchange(id, question, reponse, recherches))
        return false;
    if (reponse.size() > ReponseMax)
        reponse = reponse.left(ReponseMax) + QStringLiteral("…");
    const QString crlf = QStringLiteral("\r\n");
    texte = T("Question :") + crlf + Rogner(question) + crlf + crlf + T("Réponse :") + crlf + Rogner(reponse);
    if (!Rogner(recherches).isEmpty())
        texte += crlf + crlf + T("Recherches :") + crlf + Rogner(recherches);
    return true;
}

bool TxVueConsommationIA::ExecuterAction(const QString& cle)
{
    if (cle != QLatin1String("TOTAUX"))
        return false;
    Informer(TexteTotaux(Horloge ? Horloge() : QDate::currentDate()), T("Totaux du mois"));
    return true;
}

void TxVueConsommationIA::OuvrirSansFiche(int ligne)
{
    bool ok = false;
    const qint64 id = CleDeLigne(ligne).toLongLong(&ok);
    QString texte;
    if (ok && TexteEchange(id, texte))
        Informer(texte, T("Détail de l'échange"));
}

void InstallerConsommation()
{
    TxRegistreVues::Enregistrer<TxVueConsommationIA>(QStringLiteral("ADMIN.CONSOMMATION_IA"));
}

} // namespace zov
