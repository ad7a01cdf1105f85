/*
 * Lists the journalled exchanges with the user who asked and opens one of them as plain text. The
 * query names the fields, the column definitions refer to them by those names, and the base
 * classes run the list. The toolbar action and the opening of a row both read the key of a row and
 * end in the same read-only dialog, whose text is read from the database by its own query.
 */
#include "screens/27-assistant/Historique.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/Theme.h"
#include "ui/lists/Grille.h"

#include <memory>

namespace zov {

namespace {

const QString Crlf = QStringLiteral("\r\n");

} // namespace

TxVueHistoriqueAssistant::TxVueHistoriqueAssistant(QWidget* parent) : TxVueConsultation(parent)
{
    SetTitre(Traduire("Historique de l'assistant"));
    // Called from this constructor and not left to a base one: while a base constructor runs,
    // virtual calls do not reach the overrides of this class.
    Construire();
}

void TxVueHistoriqueAssistant::AjouterBoutonsActions()
{
    AjouterBouton(QStringLiteral("VOIR"), Traduire("Voir l'échange"), GlypheDocument, TxGenreBouton::gbPrimaire);
}

QString TxVueHistoriqueAssistant::NomSingulier() { return Traduire("échange"); }
QString TxVueHistoriqueAssistant::NomPluriel() { return Traduire("échanges"); }

// The left join keeps an exchange whose user row is missing, with an empty name. The question is
// cut to 200 characters for the list, while TexteEchange reads it whole. Each alias must match a
// field name in DefinirColonnes.
QString TxVueHistoriqueAssistant::SqlListe()
{
    return QStringLiteral(
        "SELECT E.ID_ECHANGE, E.DEMANDE_LE, COALESCE(U.NOM, '') AS UTILISATEUR, E.POSTE, "
        "CAST(SUBSTRING(E.QUESTION FROM 1 FOR 200) AS VARCHAR(200)) AS QUESTION, E.ISSUE, E.NB_RECHERCHES, "
        "E.QUESTIONS, CAST(E.DUREE_MS / 1000 AS INTEGER) AS DUREE, E.JETONS_ENTREE, E.JETONS_SORTIE, "
        "E.JETONS_CACHE, E.MODELE, E.ERREUR "
        "FROM ASSISTANT_ECHANGES E LEFT JOIN UTILISATEURS U ON U.ID_UTILISATEUR = E.ID_UTILISATEUR");
}

void TxVueHistoriqueAssistant::DefinirColonnes()
{
    // Emptied first, so that a second call does not add the columns twice.
    Source()->ViderColonnes();
    AjouterColonne(QStringLiteral("DEMANDE_LE"), Traduire("Le"), tcDateHeure, 140, true, true);
    AjouterColonne(QStringLiteral("UTILISATEUR"), Traduire("Utilisateur"), tcTexte, 140);
    AjouterColonne(QStringLiteral("QUESTION"), Traduire("Question"), tcTexte, 380);
    AjouterColonne(QStringLiteral("ISSUE"), Traduire("Issue"), tcTexte, 90);
    AjouterColonne(QStringLiteral("NB_RECHERCHES"), Traduire("Recherches"), tcEntier, 90);
    AjouterColonne(QStringLiteral("QUESTIONS"), Traduire("Décomptées"), tcEntier, 90);
    AjouterColonne(QStringLiteral("DUREE"), Traduire("Durée (s)"), tcEntier, 80);
    AjouterColonne(QStringLiteral("JETONS_ENTREE"), Traduire("Jetons lus"), tcEntier, 90, false);
    AjouterColonne(QStringLiteral("JETONS_SORTIE"), Traduire("Jetons écrits"), tcEntier, 90, false);
    AjouterColonne(QStringLiteral("JETONS_CACHE"), Traduire("Jetons en cache"), tcEntier, 90, false);
    AjouterColonne(QStringLiteral("MODELE"), Traduire("Modèle"), tcTexte, 140, false);
    AjouterColonne(QStringLiteral("ERREUR"), Traduire("Erreur"), tcTexte, 240, false);
    AjouterColonne(QStringLiteral("POSTE"), Traduire("Poste"), tcTexte, 120, false);
}

void TxVueHistoriqueAssistant::DispositionStandard()
{
    // The base layout runs first so that this sort, newest first, is the one that stays.
    TxVueFichier::DispositionStandard();
    Source()->DefinirTri({{QStringLiteral("DEMANDE_LE"), stDecroissant}});
}

// Returning true marks the action as handled. "SUPPRIMER" is caught here with an explanation, so
// it does not reach the base class; keys not named here go on to it.
bool TxVueHistoriqueAssistant::ExecuterAction(const QString& cle)
{
    if (cle == QLatin1String("VOIR") || cle == QLatin1String("OUVRIR")) {
        const int ligne = Grille()->LigneCourante();
        if (ligne < 0)
            Informer(Format(Traduire("Choisissez d'abord %s."), {Traduire("l'échange")}));
        else
            MontrerEchange(CleDeLigne(ligne).toLongLong());
        return true;
    }
    if (cle == QLatin1String("SUPPRIMER")) {
        Informer(TraduirePhrase("L'historique de l'assistant ne se supprime pas : c'est ce qui justifie le compteur des questions."));
        return true;
    }
    return TxVueFichier::ExecuterAction(cle);
}

// The row comes from the caller, so both ends are checked before its key is read.
void TxVueHistoriqueAssistant::OuvrirSansFiche(int ligne)
{
    if (ligne >= 0 && ligne < Source()->NbLignes())
        MontrerEchange(CleDeLigne(ligne).toLongLong());
}

// Builds the question with its date, then the answer with its outcome in brackets. The error and
// the searches are added only when they are not blank, so a plain exchange has no empty headings.
QString TxVueHistoriqueAssistant::TexteEchange(int64_t id)
{
    auto q = Connexion().Requete(QStringLiteral("SELECT DEMANDE_LE, QUESTION, REPONSE, RECHERCHES, ISSUE, ERREUR "
                                                "FROM ASSISTANT_ECHANGES WHERE ID_ECHANGE = ?"));
    q->LierPositions({QVariant::fromValue<qint64>(id)});
    if (!q->Ouvrir())
        return {};
    const QString le = q->Champ(0).Date().VersDateHeure().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    QString t = Traduire("Question") + QStringLiteral(" (") + le + u')' + Crlf + q->Champ(1).Texte();
    t += Crlf + Crlf + Traduire("Réponse") + QStringLiteral(" (") + Rogner(q->Champ(4).Texte()) + u')' + Crlf + q->Champ(2).Texte();
    const QString erreur = Rogner(q->Champ(5).Texte());
    if (!erreur.isEmpty())
        t += Crlf + erreur;
    const QString recherches = q->Champ(3).Texte();
    if (!Rogner(recherches).isEmpty())
        t += Crlf + Crlf + Traduire("Recherches faites") + Crlf + recherches;
    // Stored texts may mix both kinds of line break. Reducing them all to LF first matters: "a CR
    // LF b LF c" becomes "a LF b LF c", then each LF becomes CR LF. Without this pass an existing
    // CR LF would end up as CR CR LF.
    t.replace(Crlf, QStringLiteral("\n"));
    t.replace(u'\n', Crlf);
    return t;
}

void TxVueHistoriqueAssistant::MontrerEchange(int64_t id)
{
    const QString texte = TexteEchange(id);
    if (texte.isEmpty())
        return;
    // The pointer owns the dialog, and the dialog owns the memo and the button as its Qt children,
    // so everything goes when this method returns.
    std::unique_ptr<TxFenetreDialogue> f(CreerFenetreDialogue(Traduire("Un échange avec l'assistant"), 820, 640));
    f->setObjectName(QStringLiteral("DialogueEchangeAssistant"));
    const int ppp = PixelsParPouce(f.get());
    auto* memo = new TZov_Memo(f.get());
    memo->setObjectName(QStringLiteral("TexteEchange"));
    memo->SetCompact(true);
    memo->SetAvecDefilement(true);
    memo->SetTexte(texte);
    memo->SetLectureSeule(true);
    memo->setGeometry(zov::Echelle(20, ppp), zov::Echelle(12, ppp), zov::Echelle(780, ppp), zov::Echelle(550, ppp));
    // The qualifier picks the free function, since the inherited method of the same name would
    // hide it. The button ends at 680 + 120 = 800, level with the memo's right edge at 20 + 780.
    zov::AjouterBouton(f.get(), Traduire("Fermer"), 680, 584, 120, TxGenreBouton::gbPrimaire)->SetModalResult(mrOk);
    f->SetTag(mrOk);
    MontrerModal(f.get());
}

} // namespace zov
