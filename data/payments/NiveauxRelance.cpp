/*
 * Keeps the dunning levels: reads them, checks and writes them, refuses to remove one in use, and
 * works out which level comes next. Lire and Liste share one SELECT and one conversion;
 * Enregistrer relies on the Existant and VersionLigne they set to choose between insert and update
 * and to notice a concurrent save. NiveauSuivant touches no table: it works on a list the caller
 * has already loaded, which must be sorted by level, as Liste returns it.
 */
#include "data/payments/NiveauxRelance.h"
#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/ValeursSql.h"

namespace zov {

namespace {

constexpr int LgLibelle = 100;
constexpr int LgObjet = 200;

const QString SqlNiveaux = QStringLiteral(
    "SELECT NIVEAU, LIBELLE, DELAI, TEXTE_LETTRE, OBJET_COURRIEL, TEXTE_COURRIEL, MODELE, AVEC_PENALITES, "
    "PROPOSER_INDEMNITE, JOINDRE_FACTURES, ACTIF, VERSION_LIGNE FROM NIVEAUX_RELANCE ");

TxNiveauRelance NiveauDeRequete(const TxRequete& q)
{
    TxNiveauRelance n;
    n.Niveau = q.Champ("NIVEAU").Entier();
    n.Libelle = Rogner(q.Champ("LIBELLE").Texte());
    n.Delai = q.Champ("DELAI").Entier();
    n.TexteLettre = q.Champ("TEXTE_LETTRE").Texte();
    n.ObjetCourriel = Rogner(q.Champ("OBJET_COURRIEL").Texte());
    n.TexteCourriel = q.Champ("TEXTE_COURRIEL").Texte();
    n.Modele = q.Champ("MODELE").Entier();
    n.AvecPenalites = q.Champ("AVEC_PENALITES").Booleen();
    n.ProposerIndemnite = q.Champ("PROPOSER_INDEMNITE").Booleen();
    n.JoindreFactures = q.Champ("JOINDRE_FACTURES").Booleen();
    n.Actif = q.Champ("ACTIF").Booleen();
    n.VersionLigne = q.Champ("VERSION_LIGNE").Entier();
    n.Existant = true;
    return n;
}

// An empty text is stored as NULL. It is not trimmed, so the blank lines and indents of a letter
// survive.
QVariant TexteLibre(const QString& texte) { return texte.isEmpty() ? QVariant() : QVariant(texte); }

} // namespace

QVector<TxNiveauRelance> TxNiveauxRelance::Liste(bool actifsSeulement)
{
    QVector<TxNiveauRelance> r;
    auto q = Connexion().Requete(SqlNiveaux + (actifsSeulement ? QStringLiteral("WHERE ACTIF IS TRUE ") : QString())
                                 + QStringLiteral("ORDER BY NIVEAU"));
    // Ouvrir already stands on the first row, and answers false when there is none.
    for (bool l = q->Ouvrir(); l; l = q->Suivant())
        r.append(NiveauDeRequete(*q));
    return r;
}

TxNiveauRelance TxNiveauxRelance::Lire(int32_t niveau)
{
    auto q = Connexion().Requete(SqlNiveaux + QStringLiteral("WHERE NIVEAU = ?"));
    q->Lier(0, niveau);
    // Throws rather than returning an empty record, so no test of Existant is needed after it.
    if (!q->Ouvrir())
        throw EZov(Traduire(QStringLiteral("Ce niveau de relance n'existe plus.")));
    return NiveauDeRequete(*q);
}

TxNiveauRelance TxNiveauxRelance::Nouveau()
{
    TxNiveauRelance n;
    // With level 9 taken, the proposal is 10, which Enregistrer refuses.
    n.Niveau = Connexion().ScalaireEntier(QStringLiteral("SELECT COALESCE(MAX(NIVEAU), 0) + 1 FROM NIVEAUX_RELANCE"), {}, 1);
    n.Delai = 15;
    n.Actif = true;
    return n;
}

void TxNiveauxRelance::Enregistrer(TxNiveauRelance& niveau)
{
    TxNiveauRelance n = niveau;
    n.Libelle = Rogner(n.Libelle);
    n.ObjetCourriel = Rogner(n.ObjetCourriel);
    // A negative variant is brought back to 0 without a word, whereas a level or a delay out of
    // range is refused.
    if (n.Modele < 0)
        n.Modele = 0;
    if (n.Niveau < 1 || n.Niveau > 9)
        throw EZov(Traduire(QStringLiteral("Un niveau de relance va de 1 à 9.")));
    if (n.Libelle.isEmpty())
        throw EZov(Traduire(QStringLiteral("Le libellé du niveau de relance est obligatoire.")));
    if (n.Delai < 0 || n.Delai > 365)
        throw EZov(Traduire(QStringLiteral("Le délai d'un niveau de relance va de 0 à 365 jours.")));
    if (n.Libelle.size() > LgLibelle || n.ObjetCourriel.size() > LgObjet)
        throw EZov(Format(Traduire(QStringLiteral("Le libellé tient en %d caractères et l'objet du courriel en %d au plus.")),
                          {LgLibelle, LgObjet}));
    Connexion().DansTransaction([&] {
        if (!n.Existant) {
            // Looked up in the transaction of the insert, to answer with a clear message when the
            // number is taken. On update NIVEAU is the key and does not change.
            if (Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM NIVEAUX_RELANCE WHERE NIVEAU = ?"), {n.Niveau}, 0) > 0)
                throw EZov(Format(Traduire(QStringLiteral("Le niveau %d existe déjà.")), {n.Niveau}));
            Connexion().Executer(QStringLiteral("INSERT INTO NIVEAUX_RELANCE (NIVEAU, LIBELLE, DELAI, TEXTE_LETTRE, OBJET_COURRIEL, "
                                                "TEXTE_COURRIEL, MODELE, AVEC_PENALITES, PROPOSER_INDEMNITE, JOINDRE_FACTURES, ACTIF) "
                                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                 {n.Niveau, n.Libelle, n.Delai, TexteLibre(n.TexteLettre), TexteOuNull(n.ObjetCourriel),
                                  TexteLibre(n.TexteCourriel), n.Modele, n.AvecPenalites, n.ProposerIndemnite, n.JoindreFactures,
                                  n.Actif});
        } else if (Connexion().Executer(
                       QStringLiteral("UPDATE NIVEAUX_RELANCE SET LIBELLE = ?, DELAI = ?, TEXTE_LETTRE = ?, OBJET_COURRIEL = ?, "
                                      "TEXTE_COURRIEL = ?, MODELE = ?, AVEC_PENALITES = ?, PROPOSER_INDEMNITE = ?, "
                                      "JOINDRE_FACTURES = ?, ACTIF = ?, VERSION_LIGNE = VERSION_LIGNE + 1 "
                                      "WHERE NIVEAU = ? AND VERSION_LIGNE = ?"),
                       {n.Libelle, n.Delai, TexteLibre(n.TexteLettre), TexteOuNull(n.ObjetCourriel), TexteLibre(n.TexteCourriel),
                        n.Modele, n.AvecPenalites, n.ProposerIndemnite, n.JoindreFactures, n.Actif, n.Niveau, n.VersionLigne})
                   != 1) {
            // No row matched: the level is gone, or its version has moved on since it was read, as
            // each update here adds 1 to it.
            throw EZov(Traduire(QStringLiteral("Ce niveau de relance a été modifié par un autre poste depuis son ouverture. "
                                               "Rechargez-le avant d'enregistrer.")));
        }
    });
    // Brings back the new version, so the same record can be saved again.
    niveau = Lire(n.Niveau);
}

int32_t TxNiveauxRelance::NbUtilisations(int32_t niveau)
{
    return Connexion().ScalaireEntier(QStringLiteral("SELECT (SELECT COUNT(*) FROM PIECES_VENTE_ECHEANCES WHERE NIVEAU_RELANCE = ?) "
                                                     "+ (SELECT COUNT(*) FROM RELANCES_CLIENTS WHERE NIVEAU = ?) FROM RDB$DATABASE"),
                                      {niveau, niveau}, 0);
}

void TxNiveauxRelance::Supprimer(int32_t niveau)
{
    Connexion().DansTransaction([&] {
        // A level that due dates or letters carry must stay, or those rows would name a level that
        // is gone.
        if (NbUtilisations(niveau) > 0)
            throw EZov(Traduire(QStringLiteral("Des échéances ou des relances portent ce niveau : il ne se supprime pas. "
                                               "Décochez « Actif » pour ne plus l'employer.")));
        Connexion().Executer(QStringLiteral("DELETE FROM NIVEAUX_RELANCE WHERE NIVEAU = ?"), {niveau});
    });
}

// Takes the first level above `actuel`, so gaps in the numbers are skipped. With levels 1, 2 and 4
// of delays 15, 10 and 8 days, 0 gives level 1 and 15 days, and 2 gives level 4 and 8 days.
void TxNiveauxRelance::NiveauSuivant(const QVector<TxNiveauRelance>& niveaux, int32_t actuel, int32_t& suivant, int32_t& delai)
{
    suivant = 0;
    delai = 0;
    for (const TxNiveauRelance& n : niveaux)
        if (n.Niveau > actuel) {
            suivant = n.Niveau;
            delai = n.Delai;
            return;
        }
    // Past the top the last level repeats: with the same list, 4 gives 4 and 8 days again. An
    // unsorted list would make both this and the loop pick a wrong level.
    if (!niveaux.isEmpty()) {
        suivant = niveaux.last().Niveau;
        delai = niveaux.last().Delai;
    }
}

} // namespace zov
