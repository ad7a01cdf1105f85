/*
 * Stores each exchange it is given as one row of ASSISTANT_ECHANGES and reads the table back as a
 * month count, a costed history, a period report and single texts. Enregistrer takes the user and
 * workstation from the session and hands them to EnregistrerPour, which does the insert. No cost
 * is stored: ExpressionCout builds SQL that works it out from the token counts at read time, so
 * changing a rate also changes the figures of past rows. The replaceable clock is the one piece of
 * state kept here, and it serves the month count alone.
 */
#include "assistant/JournalAssistant.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/Session.h"

namespace zov {

namespace {

// A function-local static is built on the first call, so the clock can be set or read before this
// file's other statics are ready.
std::function<QDateTime()>& Horloge()
{
    static std::function<QDateTime()> h;
    return h;
}

QDateTime Maintenant() { return Horloge() ? Horloge()() : QDateTime::currentDateTime(); }

// Empty text is bound as NULL; NbEchangesAvecTexte relies on this when it tests the columns with
// IS NOT NULL.
QVariant TexteOuNul(const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); }

// Takes cents, the unit ExpressionCout yields: 460 gives 4.60, with the dot then replaced by
// SeparateurDecimal.
QString Euros(double centimes) { return QString::number(centimes / 100.0, 'f', 2).replace(u'.', SeparateurDecimal); }

QString Jetons(qint64 n) { return FormaterDecimales(double(n), 0); }

} // namespace

void DefinirHorlogeAssistant(std::function<QDateTime()> horloge) { Horloge() = std::move(horloge); }

qint64 TxAssistantBase::Enregistrer(const TxEchangeAssistant& echange)
{
    // With no open session the user id is 0, which EnregistrerPour stores as NULL.
    const TxSession& s = Session();
    return EnregistrerPour(echange, s.EstOuverte() ? s.Utilisateur().Id : 0, s.Poste());
}

// Returns the id given back by RETURNING, or 0 when the insert yields no row. DEMANDE_LE is not
// among the inserted columns, so the test clock has no effect on a row's time.
qint64 TxAssistantBase::EnregistrerPour(const TxEchangeAssistant& e, int idUtilisateur, const QString& poste)
{
    qint64 id = 0;
    TxConnexion& c = Connexion();
    c.DansTransaction([&] {
        // The column name, its placeholder and its value are added under this one flag. All three
        // sit between JETONS_CACHE and ISSUE, giving 16 bound values with the column and 15
        // without it.
        const bool cacheEcrit = ColonneCacheEcritPresente();
        QString sql = QStringLiteral(
            "INSERT INTO ASSISTANT_ECHANGES (CONVERSATION, ID_UTILISATEUR, POSTE, DUREE_MS, QUESTION, REPONSE, "
            "RECHERCHES, NB_RECHERCHES, QUESTIONS, MODELE, JETONS_ENTREE, JETONS_SORTIE, JETONS_CACHE, %1ISSUE, ERREUR) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, %2?, ?) RETURNING ID_ECHANGE")
                          .arg(cacheEcrit ? QStringLiteral("JETONS_CACHE_ECRIT, ") : QString(),
                               cacheEcrit ? QStringLiteral("?, ") : QString());
        // Binding is by position: this list must keep the order of the column list above.
        QVariantList v = {e.Conversation,
                          idUtilisateur > 0 ? QVariant(idUtilisateur) : QVariant(),
                          poste.left(60),
                          e.DureeMs,
                          TexteOuNul(e.Question),
                          TexteOuNul(e.Reponse),
                          TexteOuNul(e.Recherches),
                          e.NbRecherches,
                          e.Questions,
                          e.Modele.left(40),
                          e.JetonsEntree,
                          e.JetonsSortie,
                          e.JetonsCache};
        if (cacheEcrit)
            v << e.JetonsCacheEcrit;
        v << e.Issue << TexteOuNul(e.Erreur.left(500));
        auto q = c.Requete(sql);
        q->LierPositions(v);
        if (q->Ouvrir())
            id = q->Champ(0).Entier64();
    });
    return id;
}

bool TablesAssistantPresentes()
{
    TxConnexion& c = Connexion();
    if (!c.EstOuverte())
        return false;
    // RDB$RELATIONS lists tables and views alike, so one count covers both names; if either is
    // absent the count is below 2 and the answer is false.
    return c.ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME IN "
                                           "('ASSISTANT_ECHANGES', 'IA_PIECES_VENTE')"),
                            {}, 0)
           == 2;
}

bool ColonneCacheEcritPresente()
{
    return Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = "
                                                     "'ASSISTANT_ECHANGES' AND RDB$FIELD_NAME = 'JETONS_CACHE_ECRIT'"),
                                      {}, 0)
           == 1;
}

int QuestionsDuMois()
{
    // The count starts at midnight on the first of the clock's month: 17 March 15:20 gives 1 March
    // 00:00. There is no upper bound.
    const QDate d = Maintenant().date();
    const QDateTime debut(QDate(d.year(), d.month(), 1), QTime(0, 0));
    // Sums QUESTIONS instead of counting rows, so an exchange recorded with 0 does not use up the
    // month's count. SUM over no row is NULL, hence the COALESCE.
    return Connexion().ScalaireEntier(
        QStringLiteral("SELECT COALESCE(SUM(QUESTIONS), 0) FROM ASSISTANT_ECHANGES WHERE DEMANDE_LE >= ?"), {debut}, 0);
}

// The alias goes into the SQL as it stands, so it must be the one the caller's FROM clause gives
// to ASSISTANT_ECHANGES.
QString ExpressionCout(const QString& a)
{
    // CONTAINING ignores case. The ELSE rate also catches a NULL or unknown model, so no row is
    // left without a price.
    const QString prix = QStringLiteral(
        "(CASE WHEN %1.MODELE CONTAINING 'opus' THEN %2 WHEN %1.MODELE CONTAINING 'haiku' THEN %3 ELSE %4 END)");
    const QString entree = prix.arg(a, QStringLiteral("4"), QStringLiteral("0.1"), QStringLiteral("2"));
    const QString sortie = prix.arg(a, QStringLiteral("20"), QStringLiteral("0.5"), QStringLiteral("10"));
    // The result is in euro cents. With the ELSE rates, 10000 input, 50000 cache-read, 4000
    // cache-written and 1000 output tokens give 20000 + 10000 + 10000 + 10000 = 50000, then 5
    // after the division and 4.60 after the 0.92 factor. The four counts are added as separate
    // amounts, and each row is rounded before any SUM.
    return QStringLiteral("CAST((COALESCE(%1.JETONS_ENTREE, 0) * %2 + COALESCE(%1.JETONS_CACHE, 0) * %2 * 0.1 + "
                          "COALESCE(%1.JETONS_CACHE_ECRIT, 0) * %2 * 1.25 + COALESCE(%1.JETONS_SORTIE, 0) * %3) "
                          "/ 10000.0 * %4 AS NUMERIC(12, 2))")
        .arg(a, entree, sortie, QStringLiteral("0.92"));
}

QString SqlHistoriqueCouts()
{
    // The LEFT JOIN keeps exchanges that have no user. The text ends without WHERE or ORDER BY.
    return QStringLiteral("SELECT E.ID_ECHANGE, E.DEMANDE_LE AS QUAND, COALESCE(U.NOM, U.CODE, '') AS UTILISATEUR, "
                          "E.POSTE, CAST(LEFT(E.QUESTION, 200) AS VARCHAR(200)) AS QUESTION_COURTE, E.NB_RECHERCHES, "
                          "E.QUESTIONS, E.MODELE, E.JETONS_ENTREE, E.JETONS_CACHE, E.JETONS_CACHE_ECRIT, E.JETONS_SORTIE, "
                          "%1 AS COUT, E.DUREE_MS, E.ISSUE FROM ASSISTANT_ECHANGES E "
                          "LEFT JOIN UTILISATEURS U ON U.ID_UTILISATEUR = E.ID_UTILISATEUR")
        .arg(ExpressionCout(QStringLiteral("E")));
}

QString StatistiquesAssistant(const QDate& du, const QDate& au)
{
    TxConnexion& c = Connexion();
    const QString filtre = QStringLiteral(" WHERE E.DEMANDE_LE >= :D1 AND E.DEMANDE_LE < :D2");
    const QDateTime d1(du, QTime(0, 0));
    // Both days are included: the end is midnight after the last day, compared with a strict
    // less-than. For 5 March to 5 March, the range is all of that day.
    const QDateTime d2(au.addDays(1), QTime(0, 0));
    const QString crlf = QStringLiteral("\r\n");
    QString r;
    {
        auto q = c.Requete(QStringLiteral("SELECT COUNT(*), COALESCE(SUM(E.QUESTIONS), 0), COALESCE(SUM(E.JETONS_ENTREE), 0), "
                                          "COALESCE(SUM(E.JETONS_CACHE), 0), COALESCE(SUM(E.JETONS_CACHE_ECRIT), 0), "
                                          "COALESCE(SUM(E.JETONS_SORTIE), 0), COALESCE(SUM(%1), 0) FROM ASSISTANT_ECHANGES E")
                               .arg(ExpressionCout(QStringLiteral("E")))
                           + filtre);
        q->Lier(QStringLiteral("D1"), d1);
        q->Lier(QStringLiteral("D2"), d2);
        // An aggregate without GROUP BY gives one row even for an empty period, so the result of
        // opening is not tested; the COALESCEs turn its NULL sums into 0.
        q->Ouvrir();
        r += Format(Traduire(QStringLiteral("Du %s au %s : %d échanges, %d décomptés, coût estimé %s €.")),
                    {du.toString(QStringLiteral("dd/MM/yyyy")), au.toString(QStringLiteral("dd/MM/yyyy")),
                     q->Champ(0).Entier(), q->Champ(1).Entier(), Euros(q->Champ(6).Double())})
             + crlf;
        r += Format(Traduire(QStringLiteral("Jetons : entrée %s, cache lu %s, cache écrit %s, sortie %s.")),
                    {Jetons(q->Champ(2).Entier64()), Jetons(q->Champ(3).Entier64()), Jetons(q->Champ(4).Entier64()),
                     Jetons(q->Champ(5).Entier64())})
             + crlf;
    }
    // The key is an SQL expression, and GROUP BY 1 and ORDER BY 3 point to select-list positions
    // so it need not be repeated. Rows are grouped by the text shown, so two users with the same
    // name share one line.
    auto groupes = [&](const QString& cle, const QString& titre) {
        auto q = c.Requete(QStringLiteral("SELECT %1 AS QUI, COUNT(*) AS NB, SUM(%2) AS COUT FROM ASSISTANT_ECHANGES E "
                                          "LEFT JOIN UTILISATEURS U ON U.ID_UTILISATEUR = E.ID_UTILISATEUR")
                               .arg(cle, ExpressionCout(QStringLiteral("E")))
                           + filtre + QStringLiteral(" GROUP BY 1 ORDER BY 3 DESC"));
        q->Lier(QStringLiteral("D1"), d1);
        q->Lier(QStringLiteral("D2"), d2);
        bool premier = true;
        for (bool l = q->Ouvrir(); l; l = q->Suivant()) {
            // The title is written with the first row, so an empty period shows no bare heading.
            if (premier)
                r += crlf + Traduire(titre) + crlf;
            premier = false;
            r += Format(Traduire(QStringLiteral("- %s : %d échanges, %s €")),
                        {q->Champ(0).Texte(), q->Champ(1).Entier(), Euros(q->Champ(2).Double())})
                 + crlf;
        }
    };
    groupes(QStringLiteral("COALESCE(U.NOM, U.CODE, '?')"), QStringLiteral("Par utilisateur :"));
    groupes(QStringLiteral("COALESCE(E.POSTE, '?')"), QStringLiteral("Par poste :"));
    r += crlf
         + Traduire(QStringLiteral("Coût estimé aux tarifs d'Anthropic relevés le 06/10/2026, 1 $ = 0,92 € ; "
                                   "l'écriture du cache n'est comptée que depuis la version du logiciel qui la relève."))
         + crlf;
    while (!r.isEmpty() && r.back().isSpace())
        r.chop(1);
    return r;
}

bool LireEchange(qint64 id, QString& question, QString& reponse, QString& recherches)
{
    // Cleared first, so a caller that gets false never sees the texts of an earlier call.
    question.clear();
    reponse.clear();
    recherches.clear();
    auto q = Connexion().Requete(
        QStringLiteral("SELECT QUESTION, REPONSE, RECHERCHES FROM ASSISTANT_ECHANGES WHERE ID_ECHANGE = ?"));
    q->Lier(0, id);
    if (!q->Ouvrir())
        return false;
    question = q->Champ(0).Texte();
    reponse = q->Champ(1).Texte();
    recherches = q->Champ(2).Texte();
    return true;
}

int NbEchangesAvecTexte()
{
    // Checked first, so that a database without the table gives 0 instead of a failed query.
    if (!TablesAssistantPresentes())
        return 0;
    return Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM ASSISTANT_ECHANGES WHERE QUESTION IS NOT NULL "
                                                     "OR REPONSE IS NOT NULL OR RECHERCHES IS NOT NULL OR ERREUR IS NOT NULL"),
                                      {}, 0);
}

} // namespace zov
