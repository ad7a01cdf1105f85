/*
 * Checks that the triggers and routines guarding payments, closings and archives are in the
 * dossier as the schema's steps left them. DefinitionsDuDossier collects them from the system
 * tables, starting at the guarded tables and following the engine's dependencies. For the shipped
 * list, AttribuerEtapes fills in the step of each definition before EcrireDefinitionsGardes writes
 * it as text. VerifierGardesReglements reads that list back, compares it with the dossier by kind
 * and name, and returns the differences, which Phrase puts into words.
 */
#include "maintenance/GardesReglements.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/TacheFond.h"
#include "core/Types.h"
#include "maintenance/MiseANiveau.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace zov {

namespace {

const QString NomRecord = QStringLiteral("gardes-reglements.txt");

// Routines the guards reach without naming them (the fingerprint module is
// called through EXECUTE STATEMENT), and those the integrity checks run.
const char* const RacinesRoutines[] = {"FN_SHA256", "SP_VERIFIER_REGLEMENTS_CLIENTS", "SP_VERIFIER_CLOTURES"};

// RDB$DEPENDENCIES object types.
constexpr int TypeTable = 0;
// The dependency query below repeats these numbers as literals; the two must stay in step.
constexpr int TypeProcedure = 5;
constexpr int TypeFonction = 15;

// These words are the first column of the shipped list and the start of the comparison keys.
// LireDefinitionsGardes tests for the same spellings, so a changed word would make lists already
// written read as another kind.
const char* NomGenre(TxGenreGarde g)
{
    switch (g) {
    case TxGenreGarde::Fonction:
        return "fonction";
    case TxGenreGarde::Procedure:
        return "procedure";
    case TxGenreGarde::Declencheur:
        break;
    }
    return "declencheur";
}

QString Sha256(const QByteArray& octets)
{
    return QString::fromLatin1(QCryptographicHash::hash(octets, QCryptographicHash::Sha256).toHex());
}

// The first 12 of the 64 hexadecimal digits, enough to tell two texts apart in a message; the
// comparison itself uses the whole fingerprint.
QString Court(const QString& empreinte) { return QStringLiteral("« %1… »").arg(empreinte.left(12)); }

// What a phrase calls a definition: « le garde TR_… », « la fonction FN_… ».
QString Nomme(const TxDefinitionGarde& d)
{
    switch (d.Genre) {
    case TxGenreGarde::Fonction:
        return Format(Traduire(QStringLiteral("la fonction %s des gardes")), {d.Nom});
    case TxGenreGarde::Procedure:
        return Format(Traduire(QStringLiteral("la procédure %s des gardes")), {d.Nom});
    case TxGenreGarde::Declencheur:
        break;
    }
    return Format(Traduire(QStringLiteral("le garde %s")), {d.Nom});
}

} // namespace

// The first list matches by prefix, so a table whose name extends REGLEMENTS_CLIENTS is guarded
// too. The second matches whole names: PIECES_VENTE does not bring in other tables beginning with
// it, which is why PIECES_VENTE_ECHEANCES is listed on its own.
bool TableGardee(const QString& table)
{
    for (const char* prefixe : {"REGLEMENTS_CLIENTS", "CLOTURES_REGLEMENTS", "ARCHIVES_REGLEMENTS", "TRANSFERTS_COMPTA"})
        if (table.startsWith(QLatin1String(prefixe)))
            return true;
    // The purges' journal, and the path from a payment to what it paid: its
    // allocation's instalment, and the document of that instalment.
    for (const char* nom : {"PURGES", "PIECES_VENTE_ECHEANCES", "PIECES_VENTE"})
        if (table == QLatin1String(nom))
            return true;
    return false;
}

// Decodes RDB$TRIGGER_TYPE. Database triggers are tested first, then DDL triggers, then the packed
// form of table triggers; a value that fits none of them is shown as its number.
QString EvenementDeclencheur(qint64 type)
{
    // A trigger of the database: 8192 and its event.
    constexpr qint64 Base = 8192;
    switch (type) {
    case Base:
        return Traduire(QStringLiteral("à chaque connexion"));
    case Base + 1:
        return Traduire(QStringLiteral("à chaque déconnexion"));
    case Base + 2:
        return Traduire(QStringLiteral("au début de chaque transaction"));
    case Base + 3:
        return Traduire(QStringLiteral("à la validation de chaque transaction"));
    case Base + 4:
        return Traduire(QStringLiteral("à l'annulation de chaque transaction"));
    default:
        break;
    }
    // A DDL trigger: bit 14, its moment in the lowest bit.
    if (type > 114 && (type & 0x4000) != 0)
        return (type & 1) == 0 ? Traduire(QStringLiteral("avant des instructions qui changent le schéma"))
                               : Traduire(QStringLiteral("après des instructions qui changent le schéma"));
    // A table trigger's type: its moment in the lowest bit of type + 1, then
    // up to three actions of two bits each (1 insert, 2 update, 3 delete).
    const qint64 t = type + 1;
    // Type 17 gives t = 18, binary 10010: the lowest bit is 0, so before; the next pair is 1,
    // insertion; the one after is 2, modification; the third is 0 and adds nothing. The result is
    // "avant insertion ou modification". Type 114 gives t = 115: after, with all three actions.
    QStringList actions;
    for (int rang = 1; rang <= 3; ++rang) {
        switch ((t >> (rang * 2 - 1)) & 3) {
        case 1:
            actions << Traduire(QStringLiteral("insertion"));
            break;
        case 2:
            actions << Traduire(QStringLiteral("modification"));
            break;
        case 3:
            actions << Traduire(QStringLiteral("suppression"));
            break;
        default:
            break;
        }
    }
    // Tested after the decoding because a type within the range can still hold no action; an
    // unknown number then stays readable in the message.
    if (type <= 0 || type > 114 || actions.isEmpty())
        return Format(Traduire(QStringLiteral("de type %s")), {QString::number(type)});
    return ((t & 1) == 0 ? Traduire(QStringLiteral("avant ")) : Traduire(QStringLiteral("après ")))
           + actions.join(Traduire(QStringLiteral(" ou ")));
}

// Garde is the shipped definition and Dossier the one found, except for a foreign trigger, where
// VerifierGardesReglements puts the found one in both. The step's file name stands in when its
// label is not known.
QString TxGardeEnDefaut::Phrase() const
{
    const QString etape = Libelle.isEmpty() ? Garde.Etape : Libelle;
    // What a trigger keeps: its table, or the database for one of its own.
    const QString tenue = Garde.Table.isEmpty() ? Traduire(QStringLiteral("la base"))
                                                : Format(Traduire(QStringLiteral("la table %s")), {Garde.Table});
    switch (Ecart) {
    case TxEcartGarde::Manque:
        // A trigger can say which table is no longer kept. A routine serves several guards and has
        // no table, so it gets a sentence about the guards in general.
        if (Garde.Genre == TxGenreGarde::Declencheur)
            return Format(Traduire(QStringLiteral("le garde %s manque : %s n'est plus tenue comme l'a posé l'étape « %s »")),
                          {Garde.Nom, tenue, etape});
        return Format(Traduire(QStringLiteral("%s manque : les gardes ne tiennent plus comme l'a posé l'étape « %s »")),
                      {Nomme(Garde), etape});
    case TxEcartGarde::Desactive:
        return Format(Traduire(QStringLiteral("le garde %s est désactivé : %s n'est plus tenue comme l'a posé l'étape « %s »")),
                      {Garde.Nom, tenue, etape});
    case TxEcartGarde::Evenement:
        return Format(Traduire(QStringLiteral("le garde %s a changé d'événement : %s dans le dossier, %s comme l'a posé l'étape « %s »")),
                      {Garde.Nom, EvenementDeclencheur(Dossier.Type), EvenementDeclencheur(Garde.Type), etape});
    case TxEcartGarde::Position:
        return Format(Traduire(QStringLiteral("le garde %s a changé de place : position %d dans le dossier, %d comme l'a posé "
                                              "l'étape « %s »")),
                      {Garde.Nom, Dossier.Position, Garde.Position, etape});
    case TxEcartGarde::Texte:
        return Format(Traduire(QStringLiteral("%s a changé de texte : empreinte %s dans le dossier, %s comme l'a posé l'étape « %s »")),
                      {Nomme(Garde), Court(Dossier.Empreinte), Court(Garde.Empreinte), etape});
    case TxEcartGarde::Etranger:
        break;
    }
    if (Garde.Table.isEmpty())
        return Format(Traduire(QStringLiteral("le déclencheur %s de la base (%s, position %d) n'a été posé par aucune étape : "
                                              "il est étranger au logiciel")),
                      {Garde.Nom, EvenementDeclencheur(Garde.Type), Garde.Position});
    return Format(Traduire(QStringLiteral("le déclencheur %s de la table %s (%s, position %d) n'a été posé par aucune étape : "
                                          "il est étranger au logiciel")),
                  {Garde.Nom, Garde.Table, EvenementDeclencheur(Garde.Type), Garde.Position});
}

// Works in widening rounds: the triggers of the guarded tables and of the database, the tables
// that they and their routines touch, every trigger of those tables, then the routines reached
// from all of these. Tables are widened once, not until nothing new appears. A non-empty connus
// limits that widening to the names it holds; an empty one lets every guard widen it. Triggers
// come first in the result, by table and name, then routines by name.
QVector<TxDefinitionGarde> DefinitionsDuDossier(const QStringList& connus)
{
    // Every trigger of the dossier but the engine's own.
    QVector<TxDefinitionGarde> tous;
    {
        auto q = ConnexionCourante().Requete(QStringLiteral(
            "SELECT TRIM(RDB$TRIGGER_NAME), TRIM(RDB$RELATION_NAME), RDB$TRIGGER_TYPE, RDB$TRIGGER_SEQUENCE, "
            "COALESCE(RDB$TRIGGER_INACTIVE, 0), RDB$TRIGGER_SOURCE FROM RDB$TRIGGERS "
            "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY RDB$RELATION_NAME NULLS FIRST, RDB$TRIGGER_NAME"));
        for (bool ok = q->Ouvrir(); ok; ok = q->Suivant()) {
            TxDefinitionGarde d;
            // An empty table marks a trigger of the database itself, which the later tests rely
            // on.
            d.Table = q->Champ(1).Texte();
            d.Nom = q->Champ(0).Texte();
            d.Type = q->Champ(2).Entier64();
            d.Position = q->Champ(3).Entier();
            d.Actif = q->Champ(4).Entier() == 0;
            // Taken over the source's bytes as stored, so even a changed space or comment gives
            // another fingerprint.
            d.Empreinte = Sha256(q->Champ(5).Octets());
            tous << d;
        }
    }
    // What each trigger and routine reads, writes or calls, by the engine's
    // record of its dependencies.
    QHash<QString, QVector<QPair<QString, int>>> appels;
    {
        // The engine keeps a row for each column used, so DISTINCT reduces them to one per pair of
        // objects. Dependents are triggers (2), procedures (5) and functions (15).
        auto q = ConnexionCourante().Requete(QStringLiteral(
            "SELECT DISTINCT TRIM(RDB$DEPENDENT_NAME), TRIM(RDB$DEPENDED_ON_NAME), RDB$DEPENDED_ON_TYPE FROM RDB$DEPENDENCIES "
            "WHERE RDB$DEPENDED_ON_TYPE IN (0, 5, 15) AND RDB$DEPENDENT_TYPE IN (2, 5, 15)"));
        for (bool ok = q->Ouvrir(); ok; ok = q->Suivant())
            appels[q->Champ(0).Texte()] << QPair<QString, int>{q->Champ(1).Texte(), q->Champ(2).Entier()};
    }
    // Follows the calls from the given names and from RacinesRoutines, which are added every time.
    // A routine is recorded before its own calls are followed, so routines that call each other do
    // not loop. The starting triggers are followed but do not enter the result.
    const auto routinesDe = [&](const QStringList& racines) {
        QHash<QString, int> routines; // name: its type
        QStringList aVoir = racines;
        for (const char* n : RacinesRoutines) {
            const QString nom = QString::fromLatin1(n);
            routines.insert(nom, nom.startsWith(u"SP_") ? TypeProcedure : TypeFonction);
            aVoir << nom;
        }
        while (!aVoir.isEmpty()) {
            const QString nom = aVoir.takeFirst();
            for (const auto& [appele, type] : appels.value(nom))
                if (type != TypeTable && !routines.contains(appele)) {
                    routines.insert(appele, type);
                    aVoir << appele;
                }
        }
        return routines;
    };

    // The guards proper: the guarded tables' triggers and the database's.
    QSet<QString> tables;
    QStringList noms;
    for (const TxDefinitionGarde& d : tous)
        if (d.Table.isEmpty() || TableGardee(d.Table)) {
            noms << d.Nom;
            if (!d.Table.isEmpty())
                tables.insert(d.Table);
        }
    // Then every trigger of a table they or their routines read or write.
    const QSet<QString> filtre(connus.cbegin(), connus.cend());
    // Both the guards and the routines they reach can name a table: a trigger that only calls a
    // procedure still depends on what that procedure reads or writes.
    QStringList sources = noms;
    const QHash<QString, int> premieres = routinesDe(noms);
    for (auto it = premieres.cbegin(); it != premieres.cend(); ++it)
        sources << it.key();
    for (const QString& nom : sources) {
        // When checking a dossier, only shipped names may add tables. Otherwise a foreign trigger
        // on a guarded table would pull in the tables it touches, and their ordinary triggers
        // would be reported as foreign as well.
        if (!filtre.isEmpty() && !filtre.contains(nom))
            continue;
        for (const auto& [objet, type] : appels.value(nom))
            if (type == TypeTable && !objet.startsWith(u"RDB$") && !objet.startsWith(u"MON$") && !objet.startsWith(u"SEC$"))
                tables.insert(objet);
    }
    // The widened set includes the guarded tables' triggers again, so the list is rebuilt from
    // tous, which also keeps the query's order.
    QVector<TxDefinitionGarde> r;
    QStringList racines;
    for (const TxDefinitionGarde& d : tous)
        if (d.Table.isEmpty() || tables.contains(d.Table)) {
            r << d;
            racines << d.Nom;
        }

    // The routines reached from all of them.
    const QHash<QString, int> routines = routinesDe(racines);
    // A QHash has no stable order of keys; sorting makes the written list come out the same from
    // one run to the next.
    QStringList nomsRoutines = routines.keys();
    nomsRoutines.sort();
    QHash<QString, TxDefinitionGarde> trouvees;
    {
        auto q = ConnexionCourante().Requete(QStringLiteral(
            "SELECT TRIM(RDB$FUNCTION_NAME), RDB$FUNCTION_SOURCE, TRIM(RDB$ENGINE_NAME), TRIM(RDB$ENTRYPOINT) FROM RDB$FUNCTIONS "
            "WHERE RDB$PACKAGE_NAME IS NULL AND COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
        for (bool ok = q->Ouvrir(); ok; ok = q->Suivant()) {
            const QString nom = q->Champ(0).Texte();
            // value() gives 0 for a name that was not reached, which is neither routine type, so
            // unrelated functions are skipped here.
            if (routines.value(nom) != TypeFonction)
                continue;
            TxDefinitionGarde d;
            d.Genre = TxGenreGarde::Fonction;
            d.Nom = nom;
            // An external function has no source in the database. Its engine and entry point are
            // hashed in its place, so pointing it at other code still shows as a changed text.
            d.Empreinte = q->Champ(1).EstNull()
                              ? Sha256((QStringLiteral("EXTERNAL|") + q->Champ(2).Texte() + u'|' + q->Champ(3).Texte()).toUtf8())
                              : Sha256(q->Champ(1).Octets());
            trouvees.insert(nom, d);
        }
    }
    {
        auto q = ConnexionCourante().Requete(QStringLiteral("SELECT TRIM(RDB$PROCEDURE_NAME), RDB$PROCEDURE_SOURCE FROM RDB$PROCEDURES "
                                                    "WHERE RDB$PACKAGE_NAME IS NULL AND COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
        for (bool ok = q->Ouvrir(); ok; ok = q->Suivant()) {
            const QString nom = q->Champ(0).Texte();
            if (routines.value(nom) != TypeProcedure)
                continue;
            TxDefinitionGarde d;
            d.Genre = TxGenreGarde::Procedure;
            d.Nom = nom;
            d.Empreinte = Sha256(q->Champ(1).Octets());
            trouvees.insert(nom, d);
        }
    }
    // A routine reached but not found among the definitions read is left out; if the shipped list
    // has it, the check reports it as missing.
    for (const QString& nom : nomsRoutines)
        if (trouvees.contains(nom))
            r << trouvees.value(nom);
    return r;
}

// Writes one line of eight columns per definition, in the order received. Type and position stay
// empty for functions and procedures. The reader drops lines with another number of columns, so a
// new column has to be added on both sides.
QString EcrireDefinitionsGardes(const QVector<TxDefinitionGarde>& definitions)
{
    QString t = QStringLiteral(
        "# Les gardes des règlements, des clôtures, des archives, des transferts comptables, des purges et du chemin d'un\n"
        "# règlement à ce qu'il a payé, tels que les étapes du schéma les posent : chaque déclencheur de leurs tables et de\n"
        "# la base elle-même, ceux des tables qu'ils lisent ou écrivent, puis les fonctions et procédures qu'ils appellent\n"
        "# avec les vérifications d'intégrité. « Vérifier l'intégrité » compare le dossier à cette liste ; tout autre\n"
        "# déclencheur de ces tables ou de la base y est étranger.\n"
        "# Réécrite d'une base modèle, jamais à la main : zov-construire-modele --gardes db build/Modele.FDB\n"
        "# genre|table|nom|type|position|actif|empreinte SHA-256 du texte|étape\n");
    for (const TxDefinitionGarde& d : definitions) {
        const bool declencheur = d.Genre == TxGenreGarde::Declencheur;
        t += QStringList{QString::fromLatin1(NomGenre(d.Genre)), d.Table, d.Nom,
                         declencheur ? QString::number(d.Type) : QString(), declencheur ? QString::number(d.Position) : QString(),
                         d.Actif ? QStringLiteral("1") : QStringLiteral("0"), d.Empreinte, d.Etape}
                 .join(u'|')
             + u'\n';
    }
    return t;
}

QVector<TxDefinitionGarde> LireDefinitionsGardes(const QString& texte)
{
    QVector<TxDefinitionGarde> r;
    for (const QString& ligne : texte.split(u'\n')) {
        // Skips the explanatory lines at the head of the list and the empty piece after the last
        // line break.
        if (ligne.isEmpty() || ligne.startsWith(u'#'))
            continue;
        const QStringList c = ligne.split(u'|');
        if (c.size() != 8)
            continue;
        TxDefinitionGarde d;
        d.Genre = c[0] == u"fonction" ? TxGenreGarde::Fonction : c[0] == u"procedure" ? TxGenreGarde::Procedure : TxGenreGarde::Declencheur;
        d.Table = c[1];
        d.Nom = c[2];
        // The empty type and position of a routine convert to 0.
        d.Type = c[3].toLongLong();
        d.Position = c[4].toInt();
        d.Actif = c[5] == u"1";
        d.Empreinte = c[6];
        d.Etape = c[7];
        r << d;
    }
    return r;
}

// Scripts must come in the order they are applied: each creation found replaces the one before, so
// a trigger created in one step and altered in a later one belongs to the later, whose text the
// dossier should hold.
void AttribuerEtapes(QVector<TxDefinitionGarde>& definitions, const QString& dossierScripts, const QStringList& scripts)
{
    // What a script creates, comments left out: a name built in a string for
    // EXECUTE STATEMENT is the generated triggers' (199).
    static const QRegularExpression commentaire(QStringLiteral("--[^\\n]*|/\\*.*?\\*/"),
                                                QRegularExpression::DotMatchesEverythingOption);
    // Group 1 is the name, in any letter case. "create or alter trigger tr_x" gives tr_x, put in
    // capitals below to match the name the engine stores for an unquoted identifier.
    static const QRegularExpression creation(
        QStringLiteral("\\b(?:CREATE\\s+(?:OR\\s+ALTER\\s+)?|RECREATE\\s+)(?:TRIGGER|FUNCTION|PROCEDURE)\\s+([A-Z][A-Z0-9_$]*)"),
        QRegularExpression::CaseInsensitiveOption);
    QHash<QString, QString> derniere;
    QString generes;
    for (const QString& s : scripts) {
        QString texte = LireScript(dossierScripts, s);
        // Searched before the comments are removed, so a marker written inside a comment still
        // counts. With several marked scripts, the last one is kept.
        if (texte.contains(QLatin1String("ZOV-GENERE")))
            generes = s;
        // Each comment becomes a space, not nothing, so the words on its two sides do not run
        // together, and a CREATE inside a comment is not taken for a real one.
        texte.replace(commentaire, QStringLiteral(" "));
        for (auto it = creation.globalMatch(texte); it.hasNext();)
            derniere.insert(it.next().captured(1).toUpper(), s);
    }
    // A trigger that no script names goes to the marked script. A function or procedure in the
    // same case gets an empty step.
    for (TxDefinitionGarde& d : definitions)
        d.Etape = derniere.value(d.Nom, d.Genre == TxGenreGarde::Declencheur ? generes : QString());
}

QVector<TxDefinitionGarde> GardesReglementsLivres()
{
    QFile f(TxMiseANiveau::RepertoireScripts() + u'/' + NomRecord);
    if (TxMiseANiveau::RepertoireScripts().isEmpty() || !f.open(QIODevice::ReadOnly))
        throw EZov(Format(Traduire(QStringLiteral("La liste des gardes (%s) manque à côté du logiciel.")), {NomRecord}));
    return LireDefinitionsGardes(QString::fromUtf8(f.readAll()));
}

// The caller must look at ListeAbsente before the defects: without the shipped list, the result
// has no defects and Nb at 0, which says nothing about the dossier.
TxVerificationGardes VerifierGardesReglements()
{
    TxVerificationGardes v;
    QVector<TxDefinitionGarde> livres;
    try {
        // The empty exception only leads to the handler below, so absent scripts and an unreadable
        // list end the same way.
        if (!TxMiseANiveau::ScriptsPresents())
            throw EZov(QString());
        livres = GardesReglementsLivres();
    } catch (const EZov&) {
        v.ListeAbsente = true;
        return v;
    }
    QHash<QString, QString> libelles;
    for (const TxEtapeMiseANiveau& e : TxMiseANiveau::LireEtapes())
        libelles.insert(e.Fichier(), Rogner(e.Libelle));
    // Keyed by kind and name, as in "declencheur|TR_X", so a trigger and a routine of the same
    // name stay apart.
    QHash<QString, TxDefinitionGarde> dossier;
    // Keeps the triggers in the order they were read, since the hash would list the foreign ones
    // in a changing order.
    QStringList ordre;
    QStringList connus;
    for (const TxDefinitionGarde& g : livres)
        connus << g.Nom;
    for (const TxDefinitionGarde& d : DefinitionsDuDossier(connus)) {
        dossier.insert(QString::fromLatin1(NomGenre(d.Genre)) + u'|' + d.Nom, d);
        if (d.Genre == TxGenreGarde::Declencheur)
            ordre << d.Nom;
    }
    QSet<QString> livresNoms;
    for (const TxDefinitionGarde& g : livres) {
        ++v.Nb;
        const QString cle = QString::fromLatin1(NomGenre(g.Genre)) + u'|' + g.Nom;
        livresNoms.insert(cle);
        const auto defaut = [&](TxEcartGarde e, const TxDefinitionGarde& d) {
            v.Defauts << TxGardeEnDefaut{g, e, d, libelles.value(g.Etape)};
        };
        // At most one defect per guard, the first that differs in this order: missing, disabled,
        // event, position, text. A trigger both disabled and rewritten is reported as disabled;
        // its text shows only once it is active again.
        const auto it = dossier.constFind(cle);
        // On another table, it guards nothing of its own.
        if (it == dossier.cend() || it->Table != g.Table)
            defaut(TxEcartGarde::Manque, {});
        else if (!it->Actif && g.Actif)
            defaut(TxEcartGarde::Desactive, *it);
        else if (it->Type != g.Type)
            defaut(TxEcartGarde::Evenement, *it);
        else if (it->Position != g.Position)
            defaut(TxEcartGarde::Position, *it);
        else if (it->Empreinte.compare(g.Empreinte, Qt::CaseInsensitive) != 0)
            defaut(TxEcartGarde::Texte, *it);
    }
    // Only triggers can be foreign: an unlisted routine does nothing until something calls it. A
    // listed trigger moved to another table is already reported as missing, and its key in
    // livresNoms prevents a second report here.
    for (const QString& nom : ordre) {
        const TxDefinitionGarde& d = dossier[QStringLiteral("declencheur|") + nom];
        if (!livresNoms.contains(QStringLiteral("declencheur|") + nom))
            v.Defauts << TxGardeEnDefaut{d, TxEcartGarde::Etranger, d, {}};
    }
    return v;
}

} // namespace zov
