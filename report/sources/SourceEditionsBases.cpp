/*
 * Opens sources on other dossiers' databases and runs the write statements of a report script.
 * SourceDe turns a path or dossier code into a source, reusing this one or one already opened, and
 * marks each newly opened source so that its Executer refuses to write. Executer analyses a
 * statement, then sends it either to ExecuterManipulation or, once the source's read transaction
 * has been committed and restarted, to ExecuterDefinition. EstDossierStandard stands apart and
 * tells whether a dossier's folder and database lie where the configured roots place them.
 */
#include "report/sources/SourceEditionsBases.h"

#include "core/Connexion.h"
#include "core/Echecs.h"
#include "core/ErreursBase.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "report/sources/ControleExecute.h"
#include "report/sources/SourceEditions.h"

namespace zov::report {

namespace {

// Longest statement text the engine takes in one piece.
constexpr qsizetype OctetsInstructionMax = 65535;

// Strips trailing separators of both kinds but keeps the last character, so "/" stays "/" while
// "/srv/vue//" becomes "/srv/vue".
QString SansSeparateurFinal(QString chemin)
{
    while (chemin.size() > 1 && (chemin.endsWith(u'/') || chemin.endsWith(u'\\')))
        chemin.chop(1);
    return chemin;
}

} // namespace

// The source owns this connection and its destructor closes it. If opening fails, s is released on
// the way out with no transaction yet, a state the destructor allows for.
PxSourceEditions TxSourceEditions::Creer(const QString& chemin)
{
    TxParamsConnexion p = TxConnexion::ParamsDossier(chemin);
    p.Chemin = Rogner(chemin);
    PxSourceEditions s(new TxSourceEditions());
    s->FConnexionPossedee = std::make_unique<TxConnexion>();
    try {
        s->FConnexionPossedee->Ouvrir(p);
    } catch (const std::exception& e) {
        throw ExReport(PhraseAvecCause(Format(Traduire(QStringLiteral("Base %s")), {chemin}), e), 0);
    }
    s->FConnexion = s->FConnexionPossedee.get();
    // The trimmed path is kept because SourceDe compares it with trimmed names.
    s->FChemin = p.Chemin;
    s->Initialiser();
    return s;
}

// The result stays in FAutres until this source is destroyed, so asking again costs no new
// connection.
PxSource TxSourceEditions::SourceDe(const QString& chemin)
{
    const QString nom = Rogner(chemin);
    if (nom.startsWith(QLatin1String("//")) || nom.startsWith(QLatin1String("\\\\")))
        throw ExReport(Traduire(QStringLiteral(
            "Une base ne s'ouvre jamais par un chemin réseau : Firebird l'ouvre par le serveur (décision 177). Donnez le "
            "chemin vu par le serveur, ou le code du dossier.")));
    // Naming the source's own database returns the source itself and not a second connection to
    // the same file.
    if (nom.compare(FChemin, Qt::CaseInsensitive) == 0)
        return shared_from_this();
    // Upper case makes the spellings of one name share a cache entry.
    const QString cle = QLocale().toUpper(nom);
    QString resolu = FCheminsResolus.value(cle);
    if (resolu.isEmpty()) {
        // Counts the listings of dossiers. A name found is cached; an unknown one is not, and
        // lists them again next time.
        ++FNbParcoursDossiers;
        const auto dossiers = TxConnexion::Dossiers();
        for (const auto& d : dossiers)
            if (d.Chemin.compare(nom, Qt::CaseInsensitive) == 0) {
                // Paths are tried over all dossiers before any code, so an exact path wins over a
                // code with the same text.
                resolu = d.Chemin;
                break;
            }
        if (resolu.isEmpty())
            for (const auto& d : dossiers)
                if (d.Code.compare(nom, Qt::CaseInsensitive) == 0) {
                    resolu = d.Chemin;
                    break;
                }
        if (resolu.isEmpty())
            throw ExReport(Format(Traduire(QStringLiteral("Base inconnue de ce poste : %s (ni un dossier de la racine, ni "
                                                          "[Base], ni [Dossiers] de ZovRivura.ini)")),
                                  {nom}));
        FCheminsResolus.insert(cle, resolu);
    }
    // Needed a second time because a code may lead back here: the code of the current dossier
    // resolves to FChemin only at this point.
    if (resolu.compare(FChemin, Qt::CaseInsensitive) == 0)
        return shared_from_this();
    // Keyed on the resolved path, so a dossier asked for by code and then by path gives one
    // source.
    const QString cleAutre = QLocale().toUpper(resolu);
    auto it = FAutres.constFind(cleAutre);
    if (it != FAutres.constEnd())
        return *it;
    PxSourceEditions autre = Creer(resolu);
    // Makes Executer refuse on that source: a report writes only to its own dossier.
    autre->FAutreDossier = true;
    FAutres.insert(cleAutre, autre);
    return autre;
}

// Records a path as its own resolution, so SourceDe accepts it without looking for it among the
// known dossiers. A blank path is ignored.
void TxSourceEditions::DeclarerBase(const QString& chemin)
{
    const QString c = Rogner(chemin);
    if (!c.isEmpty())
        FCheminsResolus.insert(QLocale().toUpper(c), c);
}

// ---------------------------------------------------------------------------
// Execute

void TxSourceEditions::VerifierCibleExecute(const QString& cible)
{
    // The name is compared as given, so cible must have the catalogue's spelling. No row means an
    // unknown relation; a view is refused with a message of its own.
    auto q = NouvelleRequete(
        QStringLiteral("SELECT IIF(RDB$VIEW_BLR IS NULL, 0, 1) AS VUE FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?"));
    q->Lier(0, cible);
    if (!q->Ouvrir())
        throw ExReport(Format(Traduire(QStringLiteral("Execute refusé : la table %s n'existe pas dans la base")), {cible}));
    if (q->Champ(0).Entier() == 1)
        throw ExReport(Format(Traduire(QStringLiteral("Execute refusé : %s est une vue, pas une table")), {cible}));
}

void TxSourceEditions::Executer(const QString& sql)
{
    // Comes before the analysis, so another dossier's source refuses whatever the statement is.
    if (FAutreDossier)
        throw ExReport(Format(Traduire(QStringLiteral(
                                  "Execute refusé : une édition n'écrit que dans la base de son propre dossier (%s)")),
                              {FChemin}));
    // Names of procedures, functions and packages, read once because AnalyserExecute needs them to
    // judge a statement. Keys are in upper case, and the first routine read under a name keeps its
    // letter: P, F or K.
    if (!FRoutinesLues) {
        auto q = NouvelleRequete(QStringLiteral(
            "SELECT TRIM(RDB$PROCEDURE_NAME) AS NOM, 'P' AS SORTE FROM RDB$PROCEDURES UNION ALL SELECT "
            "TRIM(RDB$FUNCTION_NAME), 'F' FROM RDB$FUNCTIONS UNION ALL SELECT TRIM(RDB$PACKAGE_NAME), 'K' FROM "
            "RDB$PACKAGES"));
        for (bool l = q->Ouvrir(); l; l = q->Suivant()) {
            const QString nom = QLocale().toUpper(q->Champ(0).Texte());
            if (!nom.isEmpty() && !FRoutines.contains(nom))
                FRoutines.insert(nom, q->Champ(1).Texte().at(0));
        }
        FRoutinesLues = true;
    }
    const TxAnalyseExecute a = AnalyserExecute(sql, FRoutines);
    if (!a.Refus.isEmpty())
        throw ExReport(a.Refus);
    // Only a data change has its target checked in the catalogue; a definition goes on without
    // that check.
    if (!a.EstDefinition) {
        VerifierCibleExecute(a.Cible);
        ExecuterManipulation(sql);
        return;
    }
    // The source's own reads must hold nothing on the table being defined.
    if (FTransaction->EstActive())
        FTransaction->Valider();
    // Started again at once, so the source's later reads find an active transaction.
    FTransaction->Demarrer();
    ExecuterDefinition(sql, a.Cible);
}

// Runs through ExecuterIsole and not in the source's transaction, which is read only. A lock
// conflict gets its own message, since trying again may succeed; other failures are reported with
// their cause.
void TxSourceEditions::ExecuterManipulation(const QString& sql)
{
    try {
        FConnexion->ExecuterIsole(sql, 0);
    } catch (const std::exception& e) {
        if (EstConflitVerrou(e))
            throw ExReport(TxPhrase::DuProgramme(Traduire(
                               QStringLiteral("Execute refusé : un autre poste tient l'enregistrement ; réessayez dans un instant"))),
                           0);
        throw ExReport(PhraseAvecRaison(QStringLiteral("Execute"), ClasserEchec(e).Phrase,
                                        Traduire(QStringLiteral(" (l'instruction a été annulée)"))),
                       0);
    }
}

void TxSourceEditions::ExecuterDefinition(const QString& sql, const QString& table)
{
    // Measured in UTF-8 bytes, not characters: 40000 "é" make 80000 bytes and are refused, while
    // exactly 65535 bytes pass.
    if (sql.toUtf8().size() > OctetsInstructionMax)
        throw ExReport(Format(Traduire(QStringLiteral("Execute refusé : l'instruction dépasse %s octets une fois écrite "
                                                      "en UTF-8")),
                              {QStringLiteral("65\u00A0535")}));
    try {
        // A definition waits a little for a table another report reads.
        FConnexion->ExecuterIsole(sql, 3);
    } catch (const std::exception& e) {
        // An object in use counts like a lock conflict here: both mean that another session holds
        // the table, and both name it in the message.
        if (EstConflitVerrou(e) || EstObjetUtilise(e))
            throw ExReport(Format(Traduire(QStringLiteral("Execute refusé : un autre poste utilise la table %s (une édition "
                                                          "en cours) ; réessayez dans un instant")),
                                  {table}),
                           0);
        throw ExReport(PhraseAvecRaison(QStringLiteral("Execute"), ClasserEchec(e).Phrase,
                                        Traduire(QStringLiteral(" (l'instruction a été annulée)"))),
                       0);
    }
}

// ---------------------------------------------------------------------------

bool EstDossierStandard(const TxDossier& dossier)
{
    // True only if three things agree: the folder is the one named after the code under the view
    // root, its marker can be read, and the database path is server root, code and marker's base
    // joined together.
    const QString vue = TxConnexion::RacineVue();
    const QString serveur = TxConnexion::RacineServeur();
    const QString code = Rogner(dossier.Code);
    // A blank root or code would make the comparisons below meaningless.
    if (Rogner(vue).isEmpty() || Rogner(serveur).isEmpty() || code.isEmpty() ||
        code.compare(QLatin1String("_Supprimes"), Qt::CaseInsensitive) == 0)
        return false;
    const QString attendu = SansSeparateurFinal(vue) + QLatin1Char('/') + code;
    if (SansSeparateurFinal(dossier.Repertoire).compare(attendu, Qt::CaseInsensitive) != 0) {
        // The root may be written with either separator.
        const QString attenduBas = SansSeparateurFinal(vue) + QLatin1Char('\\') + code;
        if (SansSeparateurFinal(dossier.Repertoire).compare(attenduBas, Qt::CaseInsensitive) != 0)
            return false;
    }
    // The marker gives the database file's name in base; nom is filled by the same call but not
    // used.
    QString nom, base;
    if (!TxConnexion::LireMarqueur(dossier.Repertoire, nom, base))
        return false;
    const QString racine = SansSeparateurFinal(serveur);
    // The separator follows the server root, which may differ from the view's: "D:\Bases" with
    // code ABC and base X.FDB expects "D:\Bases\ABC\X.FDB".
    const QChar sep = racine.contains(u'\\') ? u'\\' : u'/';
    return dossier.Chemin.compare(racine + sep + code + sep + base, Qt::CaseInsensitive) == 0;
}

} // namespace zov::report
