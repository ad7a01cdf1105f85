// The statements that open lists (a table, a query with its "?" values, the
// current list, the rows linked to a master), filter them, reach another
// database and run Execute; and how each open list is remembered so that it
// can be filtered, put back by an end evaluator and traced to its database.
#include "report/language/Execution.h"

#include "core/Format.h"
#include "report/language/Lexique.h"
#include "report/language/ParametresSql.h"

namespace zov::report {

namespace {

// How a message names the expression of a database path.
QString DescriptionChemin(const TxExpr* e)
{
    switch (e->Sorte()) {
    case snNom: {
        const auto* n = static_cast<const TxExprNom*>(e);
        const QString nom = Rogner(n->Nom);
        return n->Crochets ? u'[' + nom + u']' : nom;
    }
    case snChamp: {
        const auto* c = static_cast<const TxExprChamp*>(e);
        if (!c->ChampCalcule)
            return c->Prefixe + u'.' + c->Champ;
        break;
    }
    case snAppel: {
        const auto* a = static_cast<const TxExprAppel*>(e);
        return a->Parentheses ? a->Nom + QStringLiteral("(...)") : a->Nom;
    }
    default:
        break;
    }
    return QStringLiteral("...");
}

bool ContientListe(const TxValeurs& valeurs)
{
    for (const TxValeur& v : valeurs)
        if (v.Sorte == svListe)
            return true;
    return false;
}

TxValeurs ValeursParametres(const TxValeurs& valeurs)
{
    TxValeurs r;
    r.reserve(valeurs.size());
    for (const TxValeur& v : valeurs)
        r.append(ValeurParametre(v));
    return r;
}

const QString MessageListeParametre = QStringLiteral("une liste ne peut pas être la valeur d'un paramètre ? de requête");

} // namespace

// ---------------------------------------------------------------- other databases

PxSource TxExecution::SourceDansBase(const TxExpr* chemin, const QString& prefixe, int32_t ligne, QString& cheminLu)
{
    cheminLu.clear();
    if (!chemin)
        return FSource;
    QString cause;
    const TxValeur v = EvaluerAvecCauseVide(chemin, cause);
    if (v.Sorte == svListe)
        throw ExReport(QStringLiteral("%1 dans : le chemin de la base est une liste, pas un texte").arg(prefixe), ligne);
    const QString description = DescriptionChemin(chemin);
    // A void path is an error, unlike an empty text: a variable never assigned must not silently
    // send the work to the current database. The message gives the cause when one is known, and
    // otherwise depends on whether the path is a plain name.
    if (v.Sorte == svVide) {
        if (!cause.isEmpty())
            throw ExReport(QStringLiteral("%1 dans %2 : le chemin est vide, %3").arg(prefixe, description, cause), ligne);
        if (chemin->Sorte() == snNom)
            throw ExReport(QStringLiteral("%1 dans %2 : le chemin est vide, %2 n'a jamais reçu de valeur")
                               .arg(prefixe, description),
                           ligne);
        throw ExReport(QStringLiteral("%1 dans %2 : le chemin est vide, %2 n'a pas de valeur").arg(prefixe, description),
                       ligne);
    }
    const QString texte = Rogner(v.EnTexte());
    // The path can be a text and still come from a void caused by an error, for instance a folder
    // joined to a missing file name. It is refused even when not empty, so that a truncated path
    // is not opened.
    if (!cause.isEmpty()) {
        if (!texte.isEmpty())
            throw ExReport(QStringLiteral("%1 dans %2 : le chemin « %3 » vient d'un vide par erreur, %4")
                               .arg(prefixe, description, texte, cause),
                           ligne);
        throw ExReport(QStringLiteral("%1 dans %2 : le chemin est vide, %3").arg(prefixe, description, cause), ligne);
    }
    if (texte.isEmpty())
        return FSource;
    IxSourceBases* bases = FSource ? FSource->EnBases() : nullptr;
    if (!bases)
        throw ExReport(QStringLiteral("%1 : la source ne sait pas ouvrir une autre base : %2").arg(prefixe, texte), ligne);
    PxSource autre;
    try {
        // A failure to open is rethrown with the path and the line of the statement. The stop by
        // the user is caught first and passes through without that wrapping.
        autre = bases->SourceDe(texte);
    } catch (const EArretEdition&) {
        throw;
    } catch (const ExReport& e) {
        throw ExReport(QStringLiteral("%1 dans %2 : %3").arg(prefixe, texte, e.Message()), ligne);
    }
    if (!autre)
        throw ExReport(QStringLiteral("%1 : la source n'a pas rendu la base %2").arg(prefixe, texte), ligne);
    cheminLu = texte;
    return autre;
}

// Finds where an open list came from by comparing the list itself, not a name. Names are tried in
// the order of FOrdreListes, FOrigines before FBasesAlias, and an origin without a Source is
// passed over. FBasesListes is the last resort, for lists known by no name. On false, origine is
// left reset.
bool TxExecution::OrigineDeListe(const IxListe* liste, TxOrigineListe& origine) const
{
    origine = TxOrigineListe();
    if (!liste)
        return false;
    for (const TxCle& k : FOrdreListes) {
        const auto l = FListes.constFind(k);
        if (l == FListes.cend() || l->get() != liste)
            continue;
        auto o = FOrigines.constFind(k);
        if (o == FOrigines.cend()) {
            o = FBasesAlias.constFind(k);
            if (o == FBasesAlias.cend())
                continue;
        }
        if (o->Source) {
            origine = *o;
            return true;
        }
    }
    const auto b = FBasesListes.constFind(liste);
    if (b != FBasesListes.cend() && b->Origine.Source) {
        origine = b->Origine;
        return true;
    }
    return false;
}

// Remembers the origin of a list that travels as a value, so that OrigineDeListe can still find it
// when no variable holds it. Lists of the current database, whose Base is empty, are not noted.
// The key is the bare pointer, and the entry keeps the list handle beside it.
void TxExecution::NoterBaseDeValeur(const TxValeur& valeur)
{
    if (valeur.Sorte != svListe || !valeur.Liste)
        return;
    TxOrigineListe o;
    if (OrigineDeListe(valeur.Liste, o) && !o.Base.isEmpty())
        FBasesListes.insert(valeur.Liste.get(), TxListeDeBase{valeur.Liste, o});
}

// ---------------------------------------------------------------- opening

PxListe TxExecution::OuvrirRequeteAvecValeurs(const PxSource& source, const QString& nom, const QString& sql,
                                              const TxValeurs& valeurs, int32_t ligne)
{
    const int32_t n = NombreParametres(sql);
    if (n != valeurs.size())
        throw ExReport(QStringLiteral("Liste %1 : la requête a %2 pour %3")
                           .arg(nom, Denombrer(n, QStringLiteral("%d paramètre ?"), QStringLiteral("%d paramètres ?")).Texte(),
                                Denombrer(int32_t(valeurs.size()), QStringLiteral("%d valeur"), QStringLiteral("%d valeurs")).Texte()),
                       ligne);
    if (ContientListe(valeurs))
        throw ExReport(MessageListeParametre, ligne);
    // The counts being equal, valeurs is empty here and the text can go to the source unchanged.
    if (n == 0)
        return source->OuvrirRequete(sql);
    // A source that takes parameters gets the SQL and the values apart; for another one the values
    // are written into the text by SubstituerParametres.
    if (IxSourceRequeteParametree* p = source->EnRequeteParametree())
        return p->OuvrirRequeteParametree(sql, ValeursParametres(valeurs));
    return source->OuvrirRequete(SubstituerParametres(sql, valeurs));
}

// Everything is evaluated and opened first, and the variable's entries are changed only at the
// end: when the opening throws, the list the variable held before stays in place.
void TxExecution::ExecuterListe(const TxInstrListe* instruction)
{
    const int32_t ligne = instruction->Ligne();
    const QString& variable = instruction->Variable;
    TxOrigineListe o;
    o.Sorte = instruction->Sorte;
    o.Index = instruction->Index;
    o.De = instruction->De;
    // Evaluated before the database path and the source text, so an error in a value is the first
    // one reported.
    const TxValeurs valeurs = EvaluerArguments(instruction->Valeurs);

    if (instruction->Base && (instruction->Sorte == slCourante || instruction->Sorte == slLiee))
        throw ExReport(QStringLiteral("Liste %1 : dans ne va qu'avec une liste de table ou de requête").arg(variable),
                       ligne);
    PxSource source = SourceDansBase(instruction->Base.get(), QStringLiteral("Liste ") + variable, ligne, o.Base);
    if (!source)
        throw ExReport(QStringLiteral("Liste %1 : aucune source").arg(variable), ligne);
    // Kept with the origin so that a later filter, or a list linked to this one, works in the same
    // database.
    o.Source = source;

    QString texte;
    if (instruction->Sorte != slCourante)
        texte = Evaluer(instruction->Source.get()).EnTexte();

    PxListe l;
    bool requete = false;
    QStringList tables;
    try {
        switch (instruction->Sorte) {
        case slTable:
            l = source->OuvrirTable(texte, o.Index);
            o.Texte = texte;
            break;
        case slRequete: {
            const QString sql = Rogner(texte);
            if (sql.isEmpty())
                throw ExReport(QStringLiteral("Liste %1 : la requête est vide").arg(variable), ligne);
            // The first six letters decide, in any case: "select * from T" is opened as a query,
            // "Clients" as a table.
            if (sql.left(6).compare(QLatin1String("SELECT"), Qt::CaseInsensitive) == 0) {
                l = OuvrirRequeteAvecValeurs(source, variable, sql, valeurs, ligne);
                o.Texte = sql;
                o.Valeurs = valeurs;
                tables = TablesDeRequete(sql);
                requete = true;
            } else {
                if (!valeurs.isEmpty())
                    throw ExReport(QStringLiteral("Liste %1 : des valeurs ne vont qu'avec une requête Select à "
                                                  "paramètres ?, pas avec la table %2")
                                       .arg(variable, sql),
                                   ligne);
                l = source->OuvrirTable(sql, o.Index);
                // The origin records what was really opened, so ExecuterFiltre will reopen it as a
                // table and not as a query.
                o.Sorte = slTable;
                o.Texte = sql;
            }
            break;
        }
        case slCourante:
            l = source->ListeCourante(o.Index);
            // Tested here to give a precise message; the test after the switch would only say that
            // the source returned nothing.
            if (!l)
                throw ExReport(QStringLiteral("Liste %1 : aucune liste courante n'a été fournie").arg(variable), ligne);
            break;
        case slLiee: {
            const TxCle cleDe = CleDeNom(instruction->De);
            const PxListe maitre = ListeOuverte(instruction->De, cleDe, ligne);
            // A master of another database has its linked rows there too.
            const TxOrigineListe* m = nullptr;
            if (const auto it = FOrigines.constFind(cleDe); it != FOrigines.cend())
                m = &*it;
            else if (const auto alias = FBasesAlias.constFind(cleDe); alias != FBasesAlias.cend())
                m = &*alias;
            // The master's database replaces the one chosen above, in the origin too. A linked
            // list cannot have its own "dans", so source was FSource until here.
            if (m && m->Source) {
                source = m->Source;
                o.Source = m->Source;
                o.Base = m->Base;
            }
            l = source->OuvrirLiee(texte, maitre);
            o.Texte = texte;
            break;
        }
        }
    } catch (const EArretEdition&) {
        throw;
    } catch (const ExReport& e) {
        // An error that already has a line, or that comes from the current database, goes up
        // unchanged. Otherwise the variable, the database and the line are added, and the cause is
        // carried over.
        if (e.Ligne() >= 1 || o.Base.isEmpty())
            throw;
        throw ExReport(TxPhrase::DuProgramme(QStringLiteral("Liste %1 dans %2 : %3").arg(variable, o.Base, e.Phrase().Texte())), ligne,
                       e.Cause());
    }
    if (!l)
        throw ExReport(QStringLiteral("Liste %1 : la source n'a rien rendu").arg(variable), ligne);
    // Puts the list on its first row before it is journaled and stored.
    l->Premier();
    JournaliserRequete(DecrireOrigine(variable, o), l);

    TxCle tampon;
    const TxCle& k = CleDe(instruction->Cle, variable, tampon);
    // Replaced or removed at each opening, so that the tables of an earlier query do not stay
    // attached to a name that now holds something else.
    if (requete)
        FTablesRequete.insert(k, tables);
    else
        FTablesRequete.remove(k);
    // The name now stands for a list, so its former value and notes of void must go.
    // ReleverGlobales, for one, looks in FGlobales before FListes and would go on showing the old
    // value.
    FVariables->remove(k);
    FGlobales.remove(k);
    FVidesGlobaux.remove(k);
    if (!FDansFormule)
        FVidesLocaux.remove(k);
    // Keeps a key once in the order, at the end: with A, B, C open, opening A again gives B, C, A.
    if (FListes.contains(k))
        FOrdreListes.removeAll(k);
    FListes.insert(k, l);
    FOrdreListes.append(k);
    FOrigines.insert(k, o);
    // The name now has its own entry in FOrigines, so an alias entry would describe a list it no
    // longer holds.
    FBasesAlias.remove(k);
}

// ---------------------------------------------------------------- filters

void TxExecution::ExecuterFiltre(const TxInstrFiltre* instruction)
{
    const int32_t ligne = instruction->Ligne();
    const QString& nom = instruction->Variable;
    TxCle tampon;
    const TxCle& k = CleDe(instruction->Cle, nom, tampon);
    const auto trouvee = FOrigines.constFind(k);
    // An entry in FOrigines is required, as the list is rebuilt from it. A name known through
    // FBasesAlias alone is refused.
    if (!FListes.value(k) || trouvee == FOrigines.cend())
        throw ExReport(QStringLiteral("%1.Filtre : %1 n'est pas une liste ouverte par Liste ou ListeParam").arg(nom), ligne);
    // A copy, because the evaluations below can run script code and because the entry is written
    // back at the end.
    TxOrigineListe o = *trouvee;
    if (o.Sorte == slLiee)
        throw ExReport(QStringLiteral("%1.Filtre : %1 est une liste liée (Liste \"%2\" de %3) ; un filtre ne se pose que "
                                      "sur une liste de table, de requête ou sur la liste courante")
                           .arg(nom, o.Texte, o.De),
                       ligne);

    const TxValeur c = Evaluer(instruction->Condition.get());
    if (c.Sorte == svListe)
        throw ExReport(QStringLiteral("%1.Filtre : la condition est une liste, pas un texte").arg(nom), ligne);
    // An empty text removes the filter, so a void must not pass for one: a variable never assigned
    // would otherwise bring back every row without a word.
    if (c.Sorte == svVide)
        throw ExReport(QStringLiteral("%1.Filtre : la condition est vide (une variable jamais affectée ?) ; seule une "
                                      "chaîne vide \"\" retire le filtre")
                           .arg(nom),
                       ligne);
    const QString condition = Rogner(c.EnTexte());
    const TxValeurs valeurs = EvaluerArguments(instruction->Valeurs);
    const int32_t n = NombreParametres(condition);
    if (n != valeurs.size())
        throw ExReport(QStringLiteral("%1.Filtre : la condition a %2 pour %3")
                           .arg(nom, Denombrer(n, QStringLiteral("%d paramètre ?"), QStringLiteral("%d paramètres ?")).Texte(),
                                Denombrer(int32_t(valeurs.size()), QStringLiteral("%d valeur"), QStringLiteral("%d valeurs")).Texte()),
                       ligne);
    // VerifierFiltre returns the reason for a refusal, or an empty text when it accepts. An empty
    // condition needs no check, as it is not put into a query.
    if (!condition.isEmpty()) {
        const QString refus = VerifierFiltre(condition);
        if (!refus.isEmpty())
            throw ExReport(QStringLiteral("%1.Filtre : %2").arg(nom, refus), ligne);
    }
    const PxListe actuelle = FListes.value(k);
    // A list being walked by a loop cannot be replaced under it. The comparison is on the list, so
    // reaching it by another name is refused too. Going from the last entry down names the
    // innermost loop; FLignesParcours is read with the same index as FParcours.
    for (qsizetype i = FParcours.size() - 1; i >= 0; --i)
        if (FParcours[i] == actuelle)
            throw ExReport(QStringLiteral("%1.Filtre : %1 est la liste du Pour Chaque de la ligne %2, en cours ; la "
                                          "filtrer avant la boucle, ou filtrer une autre liste")
                               .arg(nom)
                               .arg(FLignesParcours[i]),
                           ligne);
    const PxSource source = o.Source ? o.Source : FSource;
    if (!source)
        throw ExReport(QStringLiteral("%1.Filtre : aucune source").arg(nom), ligne);
    const QString suffixe = o.Base.isEmpty() ? QString() : QStringLiteral(" (base %1)").arg(o.Base);
    if (ContientListe(valeurs))
        throw ExReport(MessageListeParametre, ligne);

    PxListe l;
    try {
        switch (o.Sorte) {
        case slCourante:
            if (!condition.isEmpty()) {
                // Filtering is an optional ability of a source, here and for tables below. A
                // source without it gives an error instead of an unfiltered list.
                IxSourceListeCouranteFiltree* f = source->EnListeCouranteFiltree();
                if (!f)
                    throw ExReport(QStringLiteral("%1.Filtre : la source ne sait pas filtrer la liste courante").arg(nom),
                                   ligne);
                l = f->ListeCouranteFiltree(o.Index, condition, ValeursParametres(valeurs));
            } else {
                l = source->ListeCourante(o.Index);
                if (!l)
                    throw ExReport(QStringLiteral("%1.Filtre : aucune liste courante n'a été fournie").arg(nom), ligne);
            }
            break;
        case slRequete:
            if (!condition.isEmpty()) {
                int32_t avant = 0;
                QString sql;
                try {
                    // Built from o.Texte, which stays the query as first opened, so a new filter
                    // replaces the previous one: "A = 1" and then "B = 2" leaves only "B = 2".
                    sql = PoserFiltre(o.Texte, condition, avant);
                } catch (const ExReport& e) {
                    throw ExReport(QStringLiteral("%1.Filtre : %2").arg(nom, e.Message()), ligne);
                }
                // Values go by position, so those of the filter are slipped in where its "?"
                // landed. With query values 10 and 20, avant = 1 and a filter value 5, the list
                // becomes 10, 5, 20.
                TxValeurs toutes = o.Valeurs.mid(0, avant);
                toutes += valeurs;
                toutes += o.Valeurs.mid(avant);
                l = OuvrirRequeteAvecValeurs(source, nom, sql, toutes, ligne);
            } else {
                // Without a condition the first query is run again with its own values, which
                // takes the filter off.
                l = OuvrirRequeteAvecValeurs(source, nom, o.Texte, o.Valeurs, ligne);
            }
            break;
        case slTable:
            if (!condition.isEmpty()) {
                IxSourceTableFiltree* f = source->EnTableFiltree();
                if (!f)
                    throw ExReport(QStringLiteral("%1.Filtre : la source ne sait pas filtrer la table %2%3")
                                       .arg(nom, o.Texte, suffixe),
                                   ligne);
                l = f->OuvrirTableFiltree(o.Texte, o.Index, condition, ValeursParametres(valeurs));
            } else {
                l = source->OuvrirTable(o.Texte, o.Index);
            }
            break;
        // Refused at the top of the method; the case only completes the switch.
        case slLiee:
            break;
        }
    } catch (const EArretEdition&) {
        throw;
    } catch (const ExReport& e) {
        // Same rule as in ExecuterListe: the database is named only for an error without a line
        // that comes from another database.
        if (e.Ligne() >= 1 || o.Base.isEmpty())
            throw;
        throw ExReport(TxPhrase(QStringLiteral("%1.Filtre%2 : %3").arg(nom, suffixe, e.Phrase().Texte()), true), ligne, e.Cause());
    }
    if (!l)
        throw ExReport(QStringLiteral("%1.Filtre : la source n'a rien rendu").arg(nom), ligne);
    l->Premier();
    JournaliserRequete(o.Base.isEmpty() ? nom + QStringLiteral(".Filtre")
                                        : nom + QStringLiteral(".Filtre dans ") + o.Base,
                       l);
    // Reached only once the new list is open, so a refused or failed filter leaves the former list
    // usable. The name moves to the end of the order, as for an opening.
    FListes.insert(k, l);
    FOrdreListes.removeAll(k);
    FOrdreListes.append(k);
    // Filtre alone changes in the origin: Texte and Valeurs keep their unfiltered form for the
    // next filter.
    o.Filtre = condition;
    FOrigines.insert(k, o);
}

// ---------------------------------------------------------------- Execute

void TxExecution::ExecuterExecute(const TxInstrExecute* instruction)
{
    const int32_t ligne = instruction->Ligne();
    // Needed even when the statement names another database, since SourceDansBase reaches it
    // through FSource. Past this test, the source it returns is not null.
    if (!FSource)
        throw ExReport(QStringLiteral("Execute : aucune source"), ligne);
    QString chemin;
    const PxSource source = SourceDansBase(instruction->Base.get(), QStringLiteral("Execute"), ligne, chemin);
    const QString sql = Evaluer(instruction->Requete.get()).EnTexte();
    try {
        source->Executer(sql);
    } catch (const ExExecuteNonExecute&) {
        Journaliser(QStringLiteral("Execute non exécuté en conception : ") + Abreger(Rogner(sql)), ceJournal);
    } catch (const EArretEdition&) {
        throw;
    } catch (const ExReport& e) {
        // chemin is empty when the statement ran in the current database; the error then goes up
        // as it is, like one that already has its line.
        if (e.Ligne() >= 1 || chemin.isEmpty())
            throw;
        throw ExReport(TxPhrase::DuProgramme(QStringLiteral("Execute dans %1 : %2").arg(chemin, e.Phrase().Texte())), ligne, e.Cause());
    }
}

} // namespace zov::report
