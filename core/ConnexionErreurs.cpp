/*
 * Turns the exceptions of the Firebird engine and its driver into sentences a user can act on, and
 * sends the raw text to the error log. TraduireErreur goes through an ordered series of tests on
 * error codes, on the driver's kind of error and on message text, and returns an empty string when
 * none fits. TraduireErreurRequete first words the failures of a query in terms of that query,
 * then falls back on TraduireErreurOuMessage, which takes its sentence and raw text from
 * ClasserEchec. A refused foreign key takes a longer path: the message gives the constraint and
 * the referring table, and the catalogue of the current connection gives the table referred to.
 */
#include "core/Connexion.h"
#include "core/DossierAbime.h"
#include "core/Echecs.h"
#include "core/ErreursBase.h"
#include "core/ErreursRequete.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/TacheFond.h"
#include "platform/fb/Partage.h"
#include "platform/rtl/JournalErreurs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QThread>

#include <ibase.h>

#include <algorithm>
#include <cstring>

#include <sys/stat.h>

namespace zov {

namespace {

// Breaks a message at each CR or LF and drops the empty pieces, so "a\r\n\r\nb" gives the two
// lines "a" and "b". Callers count on this: they take "the next line" or "the third line" by
// index, and a blank left by CRLF would shift those positions. Lines are not trimmed here.
QStringList LignesMessage(const QString& m)
{
    QStringList l;
    for (const QString& x : m.split(QRegularExpression(QStringLiteral("[\r\n]")), Qt::SkipEmptyParts))
        l << x;
    return l;
}

// Trimmed, every leading "-" removed, trimmed again.
QString Nettoyer(const QString& ligne)
{
    // The first trim is needed for an indented dash to be seen at index 0. Only an unbroken run of
    // dashes goes: " --E_X " gives "E_X", whereas "- - x" gives "- x".
    QString t = ligne.trimmed();
    qsizetype i = 0;
    while (i < t.size() && t[i] == u'-')
        ++i;
    // A line made of dashes only leaves i equal to the size, and mid() then returns an empty
    // string.
    return t.mid(i).trimmed();
}

// isc codes the translations tell apart.
constexpr qint64 CodeCleEtrangere = 335544466;     // isc_foreign_key
constexpr qint64 CodeReferencesPresentes = 335544839; // isc_foreign_key_references_present
constexpr qint64 CodeCibleAbsente = 335544838;     // isc_foreign_key_target_doesnt_exist
// A general code that the engine can put in the same status as the more precise ones below, which
// is why TraduireErreurRequete looks for it after them.
constexpr qint64 CodeErreurSql = 335544569;        // isc_dsql_error
constexpr qint64 CodeMotInconnu = 335544634;       // isc_dsql_token_unk_err
constexpr qint64 CodeColonneInconnue = 335544578;  // isc_dsql_field_err
constexpr qint64 CodeTableInconnue = 335544580;    // isc_dsql_relation_err
constexpr qint64 CodeProcedureInconnue = 335544581; // isc_dsql_procedure_err
constexpr qint64 CodeFonctionInconnue = 335544586; // isc_dsql_function_err
constexpr qint64 CodeColonneAmbigue = 336003085;   // isc_dsql_ambiguous_field_name
constexpr qint64 CodeAnnule = 335544794;           // isc_cancelled
constexpr qint64 CodeBlrInvalide = 335544343;      // isc_invalid_blr
constexpr qint64 CodeSansValeurs = 335544583;      // isc_dsql_sqlda_err
// Accompanies every exception raised by name from a procedure or a trigger; TraduireErreur uses it
// to accept the layout "exception, name, text" of the message.
constexpr qint64 CodeExceptionSchema = 335544517;  // isc_except

// The first text argument that follows code in the status, empty if none.
QString TexteApresCode(const fb::EBase& b, qint64 code)
{
    // The status is a flat list: an isc_arg_gds entry opens one error code, and the entries after
    // it, up to the next isc_arg_gds, are the arguments of that code.
    const auto& s = b.Statut();
    for (int i = 0; i < s.size(); ++i) {
        if (s[i].Type != isc_arg_gds || s[i].Nombre != code)
            continue;
        // Stopping at the next isc_arg_gds keeps the text of another error from being taken for an
        // argument of this one.
        for (int j = i + 1; j < s.size() && s[j].Type != isc_arg_gds; ++j)
            if (s[j].Type == isc_arg_string || s[j].Type == isc_arg_cstring)
                return s[j].Texte;
        // Only the first occurrence of the code counts: if it carries no text, a later occurrence
        // is not tried and the result is empty.
        break;
    }
    return {};
}

// A query stopped by what it computed (a division by zero, a bad CAST):
// the engine's words for it, in French; empty for any other failure.
QString TexteExecutionRequete(const std::exception& e)
{
    // An exception that does not come from the engine has no status to read, so the answer is
    // empty and the caller goes on with its other wordings.
    const auto* b = dynamic_cast<const fb::EBase*>(&e);
    if (!b)
        return {};
    // The engine uses one arithmetic exception code for division by zero, truncated text and
    // numeric overflow alike, so the tests go by finer signs, and their order decides the wording
    // when several signs are present.
    const QVector<qint64> codes = b->Codes();
    // Joins two texts translated separately, the common opening and the cause, so both need their
    // own entry in the translations. A cause may hold a %s or %d: Format is applied to the joined,
    // translated sentence, and a translation must therefore keep the placeholder.
    const auto arretee = [](const char* sur) {
        return Traduire(QStringLiteral("La requête s'est arrêtée sur")) + u' ' + Traduire(QString::fromUtf8(sur));
    };
    if (codes.contains(isc_exception_integer_divide_by_zero) || codes.contains(isc_exception_float_divide_by_zero))
        return arretee("une division par zéro. Écartez le zéro du diviseur (NULLIF(diviseur, 0), par exemple), "
                       "puis réessayez.");
    // Stays at 0 when the length is not known. A limit of 20 gives "(20 caractères au plus)", and
    // 0 gives the sentence without a figure.
    int limite = 0;
    if (EstTexteTropLong(e, &limite)) {
        const QString conseil =
            Traduire(QStringLiteral("Allongez le type (un CAST vers un VARCHAR plus long), puis réessayez."));
        return limite > 0 ? Format(arretee("un texte plus long que son type ne le permet (%d caractères au plus)."),
                                   {limite})
                + u' ' + conseil
                          : arretee("un texte plus long que son type ne le permet.") + u' ' + conseil;
    }
    if (EstNombreHorsLimites(e))
        return arretee("un nombre trop grand (ou trop petit) pour son type. Convertissez-le vers un type plus large "
                       "(BIGINT, DOUBLE PRECISION), puis réessayez.");
    if (EstDateHorsLimites(e))
        return arretee("une date hors des années que la base connaît (de l'an 1 à l'an 9999).");
    if (codes.contains(isc_convert_error)) {
        // The rejected text is the argument of the conversion error: for CAST('abc' AS INTEGER)
        // the sentence quotes « abc » and goes on with suite. Without an argument it says only "un
        // texte".
        const QString texte = TexteApresCode(*b, isc_convert_error);
        const QString suite = Traduire(QStringLiteral("qui ne se lit pas comme le nombre ou la date demandé (un CAST, "
                                                      "ou une comparaison entre un texte et un nombre ou une date)."));
        return (texte.isEmpty() ? arretee("un texte") : Format(arretee("le texte « %s »,"), {texte})) + u' ' + suite;
    }
    if (codes.contains(isc_sing_select_err))
        return arretee("une sous-requête qui rend plusieurs lignes là où une seule valeur est attendue. "
                       "Restreignez-la (WHERE, FIRST 1), ou comparez avec IN, puis réessayez.");
    // A built-in function refused its argument (LN(0), SQRT(-1), DATEADD
    // of an unknown part...).
    static const qint64 fonctions[] = {
        isc_sysf_argmustbe_exact,        isc_sysf_argmustbe_exact_or_fp,  isc_sysf_argviolates_uuidtype,
        isc_sysf_argviolates_uuidlen,    isc_sysf_argviolates_uuidfmt,    isc_sysf_argviolates_guidigits,
        isc_sysf_invalid_addpart_time,   isc_sysf_invalid_add_datetime,   isc_sysf_invalid_addpart_dtime,
        isc_sysf_invalid_add_dtime_rc,   isc_sysf_invalid_diff_dtime,     isc_sysf_invalid_timediff,
        isc_sysf_invalid_tstamptimediff, isc_sysf_invalid_datetimediff,   isc_sysf_invalid_diffpart,
        isc_sysf_argmustbe_positive,     isc_sysf_basemustbe_positive,    isc_sysf_argnmustbe_nonneg,
        isc_sysf_argnmustbe_positive,    isc_sysf_invalid_zeropowneg,     isc_sysf_invalid_negpowfp,
        isc_sysf_invalid_scale,          isc_sysf_argmustbe_nonneg,       isc_sysf_binuuid_mustbe_str,
        isc_sysf_binuuid_wrongsize,      isc_sysf_argmustbe_nonzero,      isc_sysf_argmustbe_range_inc1_1,
        isc_sysf_argmustbe_gteq_one,     isc_sysf_argmustbe_range_exc1_1, isc_sysf_fp_overflow,
        isc_sysf_argscant_both_be_zero,
    };
    // Codes are taken in status order, and the first one found in the list decides the sentence.
    for (qint64 c : codes) {
        if (std::find(std::begin(fonctions), std::end(fonctions), c) == std::end(fonctions))
            continue;
        // The first argument of these codes is the name of the function, so LN(0) gives "la
        // fonction LN, qui n'accepte pas la valeur reçue". The example in brackets is the same
        // whatever the function.
        const QString fonction = TexteApresCode(*b, c).trimmed();
        const QString exemple =
            Traduire(QStringLiteral("(un logarithme de zéro, une racine carrée d'un nombre négatif, par exemple)."));
        return (fonction.isEmpty() ? arretee("une fonction qui n'accepte pas la valeur reçue")
                                   : Format(arretee("la fonction %s, qui n'accepte pas la valeur reçue"), {fonction}))
            + u' ' + exemple;
    }
    // Empty means that the failure is not one of computation; TraduireErreurRequete then hands the
    // exception to the general translation.
    return {};
}

// What a record of a table is called as the subject of a refusal.
QString SujetTable(const QString& table, const QString& enfant)
{
    // The table is built once, so it keeps the French source texts; translating them here would
    // freeze whatever Traduire returned on the first call. The texts are UTF-8 literals, hence
    // fromUtf8 at the lookup.
    static const QHash<QString, const char*> sujets = {
        {QStringLiteral("ARTICLES"), "Cet article"},
        {QStringLiteral("VEHICULES"), "Ce véhicule"},
        {QStringLiteral("PIECES_VENTE"), "Ce document de vente"},
        {QStringLiteral("PIECES_ACHAT"), "Ce document d'achat"},
        {QStringLiteral("PIECES_STOCK"), "Ce document de stock"},
        {QStringLiteral("DEPOTS"), "Ce dépôt"},
        {QStringLiteral("UTILISATEURS"), "Ce compte"},
        {QStringLiteral("GROUPES"), "Ce groupe"},
        {QStringLiteral("BANQUES"), "Cette banque"},
        {QStringLiteral("TYPES_TARIF"), "Ce tarif"},
        {QStringLiteral("TVA"), "Ce code de TVA"},
        {QStringLiteral("MODES_REGLEMENT"), "Ce mode de règlement"},
        {QStringLiteral("MOYENS_REGLEMENT"), "Ce moyen de règlement"},
        {QStringLiteral("EMPLACEMENTS"), "Cet emplacement"},
        {QStringLiteral("CATEGORIES_VENTE"), "Cette catégorie de vente"},
        {QStringLiteral("MARQUES_VEHICULE"), "Cette marque"},
        {QStringLiteral("MODELES_VEHICULE"), "Ce modèle"},
        {QStringLiteral("SECTEURS_GEO"), "Ce secteur"},
        {QStringLiteral("COMPTEURS"), "Ce compteur"},
        {QStringLiteral("FAMILLES"), "Cette famille"},
        {QStringLiteral("UNITES"), "Cette unité"},
        {QStringLiteral("PAYS"), "Ce pays"},
        {QStringLiteral("DEVISES"), "Cette devise"},
        {QStringLiteral("CIVILITES"), "Cette civilité"},
        {QStringLiteral("REPRESENTANTS"), "Ce représentant"},
        {QStringLiteral("REGLEMENTS_CLIENTS"), "Ce règlement"},
        {QStringLiteral("REGLEMENTS_FOURNISSEURS"), "Ce règlement"},
        {QStringLiteral("NIVEAUX_RELANCE"), "Ce niveau de relance"},
        {QStringLiteral("GAMMES_LIGNES"), "Cette ligne de gamme"},
        {QStringLiteral("POLITIQUES_ARRONDI"), "Cette règle d'arrondi"},
    };
    // Handled before the lookup because the table alone does not settle the word: a TIERS row
    // referred to by PIECES_VENTE is "Ce client", by PIECES_ACHAT "Ce fournisseur", and by a table
    // in neither list "Ce tiers".
    if (table == QLatin1String("TIERS")) {
        // One table holds both kinds: the referring table tells which.
        static const QStringList cotesClient = {QStringLiteral("VEHICULES"), QStringLiteral("PIECES_VENTE"),
                                                QStringLiteral("REGLEMENTS_CLIENTS"), QStringLiteral("RELEVES_CLIENTS"),
                                                QStringLiteral("RELANCES_CLIENTS")};
        static const QStringList cotesFournisseur = {QStringLiteral("PIECES_ACHAT"), QStringLiteral("REGLEMENTS_FOURNISSEURS"),
                                                     QStringLiteral("FACTURES_RECUES")};
        if (cotesClient.contains(enfant))
            return Traduire(QStringLiteral("Ce client"));
        if (cotesFournisseur.contains(enfant))
            return Traduire(QStringLiteral("Ce fournisseur"));
        return Traduire(QStringLiteral("Ce tiers"));
    }
    const auto i = sujets.constFind(table);
    // Also covers an empty table name, which is what TableParente returns when it could not read
    // the catalogue: the subject is then "Cette fiche".
    return Traduire(QString::fromUtf8(i == sujets.constEnd() ? "Cette fiche" : i.value()));
}

// What the rows of a referring table are called, with their article.
QString LignesTable(const QString& table)
{
    // Each text includes its article because TexteCleEtrangere puts it directly after "a encore".
    // As in SujetTable, the French sources are stored and translated at the lookup.
    static const QHash<QString, const char*> noms = {
        {QStringLiteral("VEHICULES"), "des véhicules"},
        {QStringLiteral("PIECES_VENTE"), "des documents de vente"},
        {QStringLiteral("PIECES_VENTE_LIGNES"), "des lignes de documents de vente"},
        {QStringLiteral("PIECES_ACHAT"), "des documents d'achat"},
        {QStringLiteral("PIECES_ACHAT_LIGNES"), "des lignes de documents d'achat"},
        {QStringLiteral("PIECES_STOCK"), "des documents de stock"},
        {QStringLiteral("MOUVEMENTS_STOCK"), "des mouvements de stock"},
        {QStringLiteral("STOCK"), "du stock"},
        {QStringLiteral("REGLEMENTS_CLIENTS"), "des règlements"},
        {QStringLiteral("REGLEMENTS_FOURNISSEURS"), "des règlements"},
        {QStringLiteral("RELEVES_CLIENTS"), "des relevés"},
        {QStringLiteral("RELANCES_CLIENTS"), "des relances"},
        {QStringLiteral("FACTURES_RECUES"), "des factures reçues"},
        {QStringLiteral("UTILISATEURS"), "des comptes utilisateurs"},
        {QStringLiteral("ARTICLES"), "des articles"},
        {QStringLiteral("TIERS"), "des tiers"},
        {QStringLiteral("TIERS_CLIENT"), "des clients"},
        {QStringLiteral("TIERS_FOURNISSEUR"), "des fournisseurs"},
        {QStringLiteral("MODELES_VEHICULE"), "des modèles de véhicule"},
        {QStringLiteral("GAMMES_LIGNES"), "des lignes de gammes"},
        {QStringLiteral("BANQUES"), "des banques"},
        {QStringLiteral("MOYENS_REGLEMENT"), "des moyens de règlement"},
        {QStringLiteral("EMPLACEMENTS"), "des emplacements"},
        {QStringLiteral("ARTICLES_EMPLACEMENTS"), "des rangements d'articles"},
        {QStringLiteral("TARIFS_EXCEPTIONS"), "des prix particuliers"},
        {QStringLiteral("TRAVAUX_A_PREVOIR"), "des travaux à prévoir"},
        {QStringLiteral("REMISES_BANQUE"), "des remises en banque"},
        {QStringLiteral("INVENTAIRES"), "des inventaires"},
        {QStringLiteral("TYPES_TARIF"), "des tarifs"},
        {QStringLiteral("FAMILLES_CLIENT"), "des familles de clients"},
        {QStringLiteral("ARTICLES_TARIFS"), "des prix d'articles"},
        {QStringLiteral("MOYENS_PAIEMENT"), "des moyens de paiement"},
        {QStringLiteral("LOTS_PRELEVEMENT"), "des lots de prélèvements"},
        {QStringLiteral("LOTS_VIREMENT"), "des lots de virements"},
    };
    const auto i = noms.constFind(table);
    if (i != noms.constEnd())
        return Traduire(QString::fromUtf8(i.value()));
    // A table missing from the list is shown by its own name, so a new referring table still gives
    // a usable sentence until it gets an entry above.
    return Format(Traduire(QStringLiteral("des données qui s'y rattachent (%s)")), {table});
}

// The table a foreign key points to, read from the dossier's catalogue;
// empty when it cannot be read.
QString TableParente(const QString& contrainte)
{
    // This runs while another error is being explained, so nothing may escape: an exception thrown
    // from here would take the place of the one the user has to hear about. Every failure becomes
    // an empty name, which SujetTable accepts.
    try {
        // Only where this thread has a connection of its own to read with.
        if (!DansTacheFond() && QCoreApplication::instance()
            && QThread::currentThread() != QCoreApplication::instance()->thread())
            return {};
        // Reached from the application's main thread, from a background task, or when no
        // QCoreApplication exists; other threads have already returned an empty name.
        TxConnexion& c = ConnexionCourante();
        if (!c.EstOuverte())
            return {};
        // A separate read transaction, so the lookup does not lean on the one in which the foreign
        // key was refused, nor end it.
        std::unique_ptr<fb::Transaction> t = c.TransactionLecture();
        QString table;
        {
            // RDB$CONST_NAME_UQ names the primary or unique key that the foreign key points to,
            // and the row of that key in RDB$RELATION_CONSTRAINTS tells which table owns it. The
            // catalogue pads its names with spaces, hence TRIM.
            TxRequete q(c, *t,
                        QStringLiteral("SELECT TRIM(P.RDB$RELATION_NAME) FROM RDB$REF_CONSTRAINTS R "
                                       "JOIN RDB$RELATION_CONSTRAINTS P ON P.RDB$CONSTRAINT_NAME = R.RDB$CONST_NAME_UQ "
                                       "WHERE R.RDB$CONSTRAINT_NAME = ?"));
            // The constraint name comes out of an error message and is bound as a parameter rather
            // than pasted into the SQL, so no character in it can change the query.
            q.Lier(0, contrainte);
            // No row leaves the name empty, the same answer as a failed read.
            if (q.Ouvrir())
                table = q.Champ(0).Texte().trimmed();
        }
        // The inner block has already destroyed the query, so no cursor is open on the transaction
        // when it ends. Nothing was written, so rolling back loses nothing.
        t->Annuler();
        return table;
    } catch (...) {
        return {};
    }
}

// Words both sides of a refused foreign key. For a message naming the table PIECES_VENTE, with a
// constraint that points to TIERS, the result begins "Ce client a encore des documents de vente".
// The child table comes from the message, the parent from TableParente.
QString TexteCleEtrangere(const fb::EBase& b)
{
    static const QRegularExpression forme(QStringLiteral("FOREIGN KEY constraint \"([^\"]+)\" on table \"([^\"]+)\""));
    const QRegularExpressionMatch m = forme.match(b.Message());
    const QVector<qint64> codes = b.Codes();
    // Must come before the sentences about data still in use: the engine's message names the
    // constraint and the table in this case too, and only the code tells a record pointing at a
    // missing target from a deletion blocked by its references.
    if (codes.contains(CodeCibleAbsente))
        return Traduire(QStringLiteral("La fiche choisie n'existe plus : elle a pu être supprimée sur un autre poste. "
                                       "Choisissez-en une autre, puis réessayez."));
    // Without the two names there is nothing to look up, so the advice stays general.
    if (!m.hasMatch())
        return Traduire(QStringLiteral("Cette fiche est encore utilisée par d'autres données : retirez-les ou "
                                       "rattachez-les ailleurs, puis recommencez."));
    const QString contrainte = m.captured(1);
    const QString enfant = m.captured(2);
    // May be empty; the sentence then starts with "Cette fiche" and still names the referring
    // rows.
    const QString parent = TableParente(contrainte);
    return Format(Traduire(QStringLiteral("%s a encore %s : retirez-les ou rattachez-les ailleurs, puis recommencez la "
                                          "suppression.")),
                  {SujetTable(parent, enfant), LignesTable(enfant)});
}

} // namespace

// Recognises a query that asks for a column, table, procedure, generator or function the database
// does not have, and puts the name of that object in objet.
bool TxConnexion::EstDossierEnRetard(const std::exception& e, QString& objet)
{
    // Cleared first, so a false result never leaves the name from an earlier call in the caller's
    // variable.
    objet.clear();
    const auto* b = dynamic_cast<const fb::EBase*>(&e);
    if (!b)
        return false;
    static const char* const prefixes[] = {"Column unknown", "Table unknown", "Procedure unknown", "Generator unknown",
                                           "Function unknown"};
    const QStringList lignes = LignesMessage(b->Message());
    for (int i = 0; i < lignes.size(); ++i) {
        const QString l = lignes[i].trimmed();
        for (const char* p : prefixes) {
            if (l.startsWith(QLatin1String(p))) {
                // The name may follow on the same line or stand on the next one: "Table unknown X"
                // gives "X", and "Column unknown" followed by a line "Y" gives "Y". If the prefix
                // ends the last line, the result is still true and objet stays empty.
                objet = l.mid(qsizetype(strlen(p))).trimmed();
                if (objet.isEmpty() && i + 1 < lignes.size())
                    objet = lignes[i + 1].trimmed();
                return true;
            }
        }
    }
    return false;
}

// The order of the tests is part of the result, since one failure can satisfy several of them: the
// narrow causes with a precise remedy stand before the broader ones, and moving a test can change
// the sentence shown. Callers must expect an empty string when no test fits.
QString TxConnexion::TraduireErreur(const std::exception& e)
{
    if (const auto* b = dynamic_cast<const fb::EBase*>(&e)) {
        // A damaged file: the dossier named, and its remedy.
        if (QString chemin; TxDossierAbime::EstAbime(e, &chemin))
            return TexteDossierAbime(chemin);
        // isc_read_only_database: a database set read-only, or whose file
        // the server may not write.
        if (b->Codes().contains(335544765))
            return Traduire("La base de ce dossier est en lecture seule : aucune modification ne peut y être enregistrée.");
        // The file's rights keep this account from writing it: a dossier an
        // earlier release made for its owner alone.
        QString base;
        if (EstEcritureBaseInterdite(e, &base)) {
            // The dossier is named by the last folder of the path: /var/lib/zovrivura/demo/x.fdb
            // gives "demo". An empty path is kept out of QFileInfo, which would resolve it against
            // the working directory and name an unrelated folder.
            const QString dossier = base.isEmpty() ? QString() : QFileInfo(base).absoluteDir().dirName();
            return Format(Traduire("Le dossier %s ne s'ouvre pas : ce compte n'a pas le droit d'écrire la base %s, demandez à "
                                   "l'administrateur du poste de donner cette base et son dossier au groupe « zovrivura » en "
                                   "lecture et en écriture (« dpkg-reconfigure zovrivura » le fait pour les dossiers de "
                                   "/var/lib/zovrivura), puis réessayez."),
                          {dossier.isEmpty() ? Traduire("de cette base") : dossier,
                           base.isEmpty() ? Traduire("de ce dossier") : base});
        }
        // isc_already_opened: another process's engine holds the file in a
        // mode that shuts this one out. The dossier is its file's folder.
        if (b->Codes().contains(335545107)) {
            static const QRegularExpression fichier(QStringLiteral("file \"([^\"]+)\""));
            // captured(1) is empty when the message quotes no file; the sentence then says "de
            // cette base" instead of a name.
            const QString chemin = fichier.match(b->Message()).captured(1);
            const QString dossier = chemin.isEmpty() ? QString() : QFileInfo(chemin).absoluteDir().dirName();
            const QString t = Format(Traduire("Le dossier %s est ouvert par un autre programme sur ce poste : fermez-le, ou "
                                              "configurez un serveur Firebird pour travailler à plusieurs."),
                                     {dossier.isEmpty() ? Traduire("de cette base") : dossier});
            // This program could not join the others of the workstation: why.
            const QString pourquoi = fb::RaisonMoteurExclusif();
            return pourquoi.isEmpty() ? t : t + u' ' + pourquoi;
        }
        // A lock file of the embedded engine another account left out of the
        // group, not the dossier's own file.
        if (EstErreurFichierBase(e) && !fb::VerrousEnService().isEmpty()) {
            static const QRegularExpression fichier(QStringLiteral("file \"([^\"]+)\""));
            // The quoted file must lie directly in the engine's lock folder; an error about any
            // other file goes on to the tests below. cleanPath removes a trailing slash or a ".."
            // from the configured folder, which would otherwise make two spellings of one folder
            // compare as different.
            const QString chemin = fichier.match(b->Message()).captured(1);
            if (!chemin.isEmpty() && QFileInfo(chemin).absolutePath() == QDir::cleanPath(fb::VerrousEnService()))
                return Format(Traduire("Le moteur embarqué de ce poste n'a pas pu ouvrir son fichier de verrous %s. Les "
                                       "fichiers de ce dossier servent à tous les membres du groupe de la racine des "
                                       "données : un fichier qu'un autre compte y a laissé hors du groupe le redevient "
                                       "quand ce compte relance le programme, ou au redémarrage du poste."),
                              {chemin});
        }
        // isc_login: the account or its password, at the attachment.
        if (EstCompteRefuse(e))
            return Traduire("Le serveur refuse ce compte ou ce mot de passe : vérifiez l'utilisateur et le mot de passe "
                            "de la section [Base] de la configuration.");
        // A privilege the server keeps from the workstations' account.
        if (EstPrivilegeRefuse(e))
            return Traduire("Le compte de la base de ce poste n'a pas ce droit sur ce dossier : sur un serveur, la mise à "
                            "niveau, les sauvegardes, les restaurations et les zones supplémentaires se font sous le compte "
                            "propriétaire du dossier (README, « Travailler à plusieurs postes »).");
        // A save tried again with the key of one that already landed.
        if (QString contrainte; EstCleUnique(e, &contrainte) && contrainte.startsWith(QLatin1String("UX_"))
            && contrainte.endsWith(QLatin1String("_CLE")))
            return Traduire(QStringLiteral("Cet enregistrement a déjà été fait : il n'est pas refait. Rouvrez la fiche depuis "
                                           "sa liste pour le voir."));
        // A unique key whose constraint is not named UX_..._CLE has passed the test above, so
        // ekUKViolated speaks of a duplicate value and not of a save already made. Each kind
        // returns its sentence except ekAutre, which leaves the error to the tests that follow.
        switch (b->Genre()) {
        case fb::ekNoDataFound:
            return Traduire(QStringLiteral("Enregistrement introuvable : il a pu être supprimé par un autre poste."));
        case fb::ekRecordLocked:
            return Traduire(QStringLiteral("Fiche en cours de modification sur un autre poste. Réessayez dans un instant."));
        case fb::ekUKViolated:
            return Traduire(QStringLiteral("Cette valeur existe déjà. Le code doit être unique."));
        case fb::ekFKViolated:
            return TexteCleEtrangere(*b);
        case fb::ekObjNotExists:
            return Traduire(QStringLiteral("Objet absent de la base. Le script de mise à jour du schéma n'a peut-être pas été "
                                           "appliqué."));
        case fb::ekServerGone:
            return Traduire(QStringLiteral("La connexion au serveur Firebird a été perdue. Aucune donnée n'a été enregistrée."));
        case fb::ekAutre:
            break;
        }
        // A cancelled operation has no kind of its own in the switch, so it is recognised by its
        // code.
        if (b->Codes().contains(CodeAnnule))
            return Traduire(QStringLiteral("L'opération a été arrêtée avant sa fin : rien n'a été lu ni enregistré."));
        // The engine's English for what a user typed or what the server's
        // disk refused, told apart by the error codes.
        if (EstDisquePlein(e))
            return Traduire("Le disque qui porte la base de ce dossier est plein : rien n'a été enregistré. Libérez de "
                            "la place sur ce disque (ou faites-le faire sur le serveur), puis réessayez.");
        // Tested before EstErreurFichierBase, whose sentence sends the user to the disk and the
        // file's rights, while a missing file calls for a look at the configured path.
        if (EstFichierBaseAbsent(e)) {
            static const QRegularExpression fichier(QStringLiteral("file \"([^\"]+)\""));
            // The path is taken from the engine's message, so it is the one the engine tried to
            // open.
            const QString chemin = fichier.match(b->Message()).captured(1);
            return Format(Traduire("Le fichier de la base %s est introuvable : vérifiez le chemin du dossier (clé Chemin de "
                                   "la section [Base] de la configuration)."),
                          {chemin.isEmpty() ? Traduire("de ce dossier") : chemin});
        }
        if (EstErreurFichierBase(e))
            return Traduire("La base de ce dossier ne peut plus être lue ou écrite sur son disque : rien n'a été "
                            "enregistré. Vérifiez le disque et les droits sur le fichier de la base, puis réessayez.");
        if (EstEcritureEnLectureSeule(e))
            return Traduire("Cette lecture ne peut rien modifier dans la base : la condition ou la requête demande une "
                            "écriture (une procédure qui enregistre, par exemple). Retirez-la, puis réessayez.");
        // Same rule as in TexteExecutionRequete: the figure appears only when the limit is above
        // 0. The wording differs because here the text is something the user typed, not something
        // a query computed.
        int limite = 0;
        if (EstTexteTropLong(e, &limite))
            return limite > 0 ? Format(Traduire("Un texte est trop long pour la base : %d caractères au plus ici. "
                                                "Raccourcissez la saisie, puis réessayez."),
                                       {limite})
                              : Traduire("Un texte est trop long pour la base. Raccourcissez la saisie, puis réessayez.");
        if (EstNombreHorsLimites(e))
            return Traduire("Un nombre est trop grand (ou trop petit) pour la base. Corrigez la valeur saisie, puis "
                            "réessayez.");
        if (EstDateHorsLimites(e))
            return Traduire("Une date sort des années que la base connaît (de l'an 1 à l'an 9999). Corrigez la date "
                            "saisie, puis réessayez.");
        if (EstConversionImpossible(e))
            return Traduire("Une valeur saisie ne se lit pas comme le nombre ou la date attendu. Corrigez-la, puis "
                            "réessayez.");
        QString objet;
        // Reached only for errors that the switch above did not already settle. objet completes
        // "sa base n'a pas encore ...".
        if (EstDossierEnRetard(e, objet))
            return Format(Traduire("Ce dossier n'est pas au niveau de cette version de Zov Rorade : sa base n'a pas encore %s. "
                                   "Mettez-le à jour (outil mettre-a-jour-dossier), puis réessayez."),
                          {objet});
        const QString& m = b->Message();
        // The marker is searched for anywhere in the message. This test and the next come before
        // the general E_ rule below because they give their own translated sentence in place of
        // the text stored in the database.
        if (m.contains(QLatin1String("E_CONFLIT_MAJ")))
            return Traduire(QStringLiteral("Fiche modifiée par un autre poste. Rechargez-la avant d'enregistrer."));
        if (m.contains(QLatin1String("E_COMPTEUR_INCONNU")))
            return Traduire(QStringLiteral("Aucun compteur n'est paramétré pour ce type de document. Voir Administration ▸ "
                                           "Compteurs et numérotation."));
        // Without blank lines, positions have a meaning: a line starting with E_ is followed by
        // its text, and any other schema exception gives "exception" at 0, its name at 1 and its
        // text at 2.
        const QStringList lignes = LignesMessage(m);
        // Stops one line early so that lines[i + 1] exists; an E_ name on the last line has no
        // text to show. The lines "-E_X" and "-Texte." give "Texte.", returned as the database
        // wrote it, without going through Traduire.
        for (int i = 0; i + 1 < lignes.size(); ++i)
            if (Nettoyer(lignes[i]).startsWith(QLatin1String("E_")))
                return Nettoyer(lignes[i + 1]);
        // Any exception of the schema speaks French: its text follows its name.
        if (b->Codes().contains(CodeExceptionSchema) && lignes.size() >= 3
            && Nettoyer(lignes[0]).startsWith(QLatin1String("exception")))
            return Nettoyer(lignes[2]);
        return {};
    }
    // A driver error is told here by words of its message alone: a mention of the client library
    // means that it could not be loaded.
    if (const auto* p = dynamic_cast<const fb::EPilote*>(&e)) {
        const QString& m = p->Message();
        if (m.contains(QLatin1String("fbclient")) || m.contains(QLatin1String("vendor library")))
            return Traduire(QStringLiteral("Bibliothèque cliente Firebird introuvable ou de mauvaise architecture. Une application "
                                           "64 bits exige une bibliothèque fbclient 64 bits."));
    }
    // Reached by exceptions of other types and by driver errors that do not speak of the client
    // library.
    return {};
}

// Gives the sentence to show and also writes the raw text to the log when there is one. Calling
// JournaliserEchec as well for the same exception would log it twice.
TxPhrase TxConnexion::TraduireErreurOuMessage(const std::exception& e)
{
    const TxEchec x = ClasserEchec(e);
    if (!x.Brut.isEmpty())
        JournaliserErreur(QString(), x.Brut);
    return x.Phrase;
}

// For failures that are logged without being shown: same classification as
// TraduireErreurOuMessage, but the caller's context goes with the entry and the sentence is
// dropped.
void TxConnexion::JournaliserEchec(const std::exception& e, const QString& contexte)
{
    const TxEchec x = ClasserEchec(e);
    if (!x.Brut.isEmpty())
        JournaliserErreur(contexte, x.Brut);
}

// lignesAvant is the number of lines that stand before the user's own text in the query sent to
// the engine; it is subtracted so that the place shown matches what the user sees.
TxPhrase TraduireErreurRequete(const std::exception& e, int lignesAvant)
{
    if (const auto* b = dynamic_cast<const fb::EBase*>(&e)) {
        const QVector<qint64> codes = b->Codes();
        const QStringList lignes = LignesMessage(b->Message());
        // The last line of a syntax error quotes the word and its place.
        static const QRegularExpression place(QStringLiteral("line (\\d+), column (\\d+)"));
        QString ligne, colonne, mot;
        for (const QString& l : lignes) {
            const QRegularExpressionMatch m = place.match(l);
            if (m.hasMatch()) {
                const int n = m.captured(1).toInt() - lignesAvant;
                ligne = n > 0 ? QString::number(n) : QString();
                colonne = m.captured(2);
            } else {
                mot = Nettoyer(l);
            }
        }
        QString t;
        // Adds the place only when a line is known; the column is never shown alone.
        const auto aLaPlace = [&](const QString& texte) {
            return ligne.isEmpty() ? texte : texte + u' ' + Format(Traduire(QStringLiteral("(ligne %s, colonne %s)")), {ligne, colonne});
        };
        // From the precise codes to the general one: CodeErreurSql can accompany the others, and
        // testing it earlier would hide the word or the column at fault behind "vérifiez son
        // écriture". Failures during execution come last, through TexteExecutionRequete.
        if (codes.contains(CodeMotInconnu))
            t = aLaPlace(Format(Traduire(QStringLiteral("La requête ne se lit pas : « %s » est inattendu à cet endroit.")), {mot}));
        else if (codes.contains(CodeColonneAmbigue))
            t = Traduire(QStringLiteral("Une colonne est ambiguë : deux tables de la requête portent ce nom. Préfixez-la par "
                                        "sa table ou son alias."));
        else if (codes.contains(CodeColonneInconnue))
            t = aLaPlace(Format(Traduire(QStringLiteral("La colonne %s n'existe pas dans les tables de la requête.")), {mot}));
        else if (codes.contains(CodeTableInconnue))
            t = aLaPlace(Format(Traduire(QStringLiteral("La table ou la vue %s n'existe pas dans ce dossier.")), {mot}));
        else if (codes.contains(CodeProcedureInconnue) || codes.contains(CodeFonctionInconnue))
            t = aLaPlace(Format(Traduire(QStringLiteral("La fonction %s n'existe pas dans ce dossier.")), {mot}));
        else if (codes.contains(CodeSansValeurs))
            t = Traduire(QStringLiteral("La requête attend une valeur pour chaque « ? », et aucune ne lui a été donnée."));
        else if (codes.contains(CodeBlrInvalide))
            t = Traduire(QStringLiteral("La base ne sait pas exécuter cette requête telle qu'elle est écrite : simplifiez-la "
                                        "(sous-requêtes, types des valeurs), puis réessayez."));
        else if (codes.contains(CodeErreurSql))
            t = Traduire(QStringLiteral("La requête est refusée par la base : vérifiez son écriture."));
        else
            t = TexteExecutionRequete(e);
        // The sentence replaces the engine's words, so those go to the log before returning. An
        // empty t means that nothing above recognised the error.
        if (!t.isEmpty()) {
            JournaliserErreur(QString(), ClasserEchec(e).Brut);
            return TxPhrase::DuProgramme(t);
        }
    }
    // This call does its own logging, so the branch above has to return rather than continue to
    // here, or the error would be logged twice.
    return TxConnexion::TraduireErreurOuMessage(e);
}

// Tells the failures that normal work can produce from the others: a record not found, a record
// locked elsewhere, or an exception that the schema raises under an E_ name. The rest, refused
// unique and foreign keys included, gives false unless its message has such a line.
bool TxConnexion::ErreurBasePrevue(const std::exception& e)
{
    const auto* b = dynamic_cast<const fb::EBase*>(&e);
    if (!b)
        return false;
    if (b->Genre() == fb::ekNoDataFound || b->Genre() == fb::ekRecordLocked)
        return true;
    // Nettoyer is needed because the engine puts a dash before the continuation lines of a
    // message: "-E_X" would not start with "E_" otherwise.
    for (const QString& l : LignesMessage(b->Message()))
        if (Nettoyer(l).startsWith(QLatin1String("E_")))
            return true;
    return false;
}

} // namespace zov
