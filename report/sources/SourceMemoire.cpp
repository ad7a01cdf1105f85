/*
 * Serves a report from tables, roots and a current list held in memory, with the same kind of
 * openings as a database. Tables are created and filled first, then openings build lists made of a
 * table, the ranks of the rows kept and the sort segments; SQL text is parsed and its condition
 * applied to those rows. Names are filed under their accent-free form, so lookups have to go
 * through SansAccents too. Lists receive a description with their filter and values, which tells
 * how they were opened. Execute statements are only recorded, and only when allowed.
 */
#include "report/sources/SourceMemoire.h"

#include "core/Format.h"
#include "core/Types.h"

#include "report/language/ParametresSql.h"
#include "report/sources/AnalyseSql.h"

#include <QLocale>
#include <QSet>

namespace zov::report {

namespace {

// Completes a list's description with the bound values: 3 and 'a' give " ; ? = 3, 'a'". Without
// values nothing is added, not even the separator.
QString ListeValeurs(const TxValeurs& valeurs)
{
    if (valeurs.isEmpty())
        return {};
    QStringList l;
    for (const TxValeur& v : valeurs)
        l << LitteralDescription(v);
    return QStringLiteral(" ; ? = ") + l.join(QStringLiteral(", "));
}

// The segments of a list opened "by" a name: an index, else a column.
QStringList SegmentsPour(const TxTableMemoire& t, const QString& index)
{
    if (Rogner(index).isEmpty())
        return {};
    // Index names are tried first, so an index that bears a column's name wins over that column. A
    // column alone makes a single segment.
    const QStringList s = t.SegmentsIndex(index);
    if (!s.isEmpty())
        return s;
    if (t.IndiceChamp(index) >= 0)
        return {index};
    throw ExReport(QStringLiteral("Index \"%1\" inconnu sur %2").arg(index, t.Nom()));
}

// A list designates rows by rank in its table: three rows give 0, 1, 2, and an empty table gives
// no rank.
QVector<int32_t> ToutesLignes(const TxTableMemoire& t)
{
    QVector<int32_t> r(t.Lignes().size());
    for (qsizetype i = 0; i < r.size(); ++i)
        r[i] = int32_t(i);
    return r;
}

// A null pointer means that no values were supplied, while an empty list is still bound. The
// binding has to come before the analysis, which is where the values are used.
TxRequeteSql Analyser(const QString& sql, const TxValeurs* valeurs)
{
    TxAnalyseSql a(sql);
    if (valeurs)
        a.Lier(*valeurs);
    return a.Analyser();
}

// A bare condition is completed into a whole SELECT so that it goes through the same parser as a
// full statement.
QString Crochets(const QString& table) { return QStringLiteral("SELECT * FROM [") + table + QStringLiteral("] WHERE "); }

} // namespace

// Writes a value as SQL would show it, for descriptions. The decimal sign is a point whatever the
// locale, and quotes in text are doubled: L'an becomes 'L''an'. A kind that the switch does not
// list gives an empty string.
QString LitteralDescription(const TxValeur& v)
{
    switch (v.Sorte) {
    case svVide:
        return QStringLiteral("NULL");
    case svNombre:
        return QString::number(v.Nombre, 'g', QLocale::FloatingPointShortest);
    case svTexte:
        return u'\'' + QString(v.Texte).replace(u'\'', QStringLiteral("''")) + u'\'';
    case svListe:
        return QStringLiteral("<liste>");
    case svDate:
        return u'\'' + DateSql(v.Date) + u'\'';
    }
    return {};
}

// The keys are written as SansAccents gives them, because FormatParDefaut and
// DefinirFormatParDefaut go through it; a key in another form would never be found or replaced.
TxSourceMemoire::TxSourceMemoire()
{
    FFormats.insert(QStringLiteral("date"), QStringLiteral("dd/mm/yy"));
    FFormats.insert(QStringLiteral("nombre"), QStringLiteral("#,##0.##"));
    FFormats.insert(QStringLiteral("montant"), QStringLiteral("#,##0.00"));
    FFormats.insert(QStringLiteral("quantite"), QStringLiteral("#,##0.##"));
}

// ---------------------------------------------------------------- building

TxTableMemoire& TxSourceMemoire::CreerTable(const QString& table, const QStringList& champs)
{
    const QString cle = SansAccents(table);
    auto t = std::make_shared<TxTableMemoire>(table, champs);
    // Creating a table again under the same name replaces its content but keeps its place and
    // first spelling in FNomsTables. The reference returned belongs to the table now in FTables,
    // so one obtained from an earlier creation must not be used after a replacement.
    if (!FTables.contains(cle))
        FNomsTables << table;
    FTables.insert(cle, t);
    return *t;
}

// The result refers to the entry inside FTables, so it has to be copied if the table must outlive
// a change to that container.
const PxTableMemoire& TxSourceMemoire::TableDe(const QString& table) const
{
    const auto it = FTables.constFind(SansAccents(table));
    if (it == FTables.constEnd())
        throw ExReport(QStringLiteral("Table inconnue : %1").arg(table));
    return *it;
}

TxTableMemoire& TxSourceMemoire::Table(const QString& table) { return *TableDe(table); }

bool TxSourceMemoire::TableExiste(const QString& table) const { return FTables.contains(SansAccents(table)); }

void TxSourceMemoire::AjouterIndex(const QString& table, const QString& nomIndex, const QStringList& champs)
{
    Table(table).AjouterIndex(nomIndex, champs);
}

void TxSourceMemoire::PoserListeCourante(const PxListe& liste)
{
    // A null list clears the current one. A memory list is renamed in place, so the caller's own
    // object takes the new description as well.
    FListeCourante = liste;
    if (auto* m = dynamic_cast<TxListeMemoire*>(liste.get()))
        m->Decrire(QStringLiteral("Liste courante (Table %1)").arg(m->Table()));
}

void TxSourceMemoire::DeclarerTableCourante(const QString& table) { FTableCourante = Rogner(table); }

void TxSourceMemoire::DeclarerNomEnClair(const QString& table, const QString& champ, const QString& nomEnClair)
{
    // The key joins the two names with a bar. An empty champ names the table itself, which is what
    // NomEnClair looks up when it is asked without a field.
    FNomsEnClair.insert(SansAccents(table) + u'|' + SansAccents(champ), nomEnClair);
}

PxListe TxSourceMemoire::DeclarerRacine(const QString& nom, const QStringList& champs, const TxValeurs& valeurs,
                                        const QString& dossierFichiers)
{
    PxListe racine = std::make_shared<TxRacineMemoire>(nom, champs, valeurs, dossierFichiers);
    // As with tables, a root declared twice is replaced without listing its name twice. The object
    // returned is the one later served by Racine.
    const QString cle = SansAccents(nom);
    if (!FRacines.contains(cle))
        FNomsRacines << nom;
    FRacines.insert(cle, racine);
    return racine;
}

void TxSourceMemoire::DefinirFormatParDefaut(const QString& sorte, const QString& format)
{
    const QString s = Rogner(sorte);
    if (s.isEmpty())
        throw ExReport(QStringLiteral("Format par défaut : la sorte manque"));
    // A sort of value that already has a format, including those set by the constructor, takes the
    // new one.
    FFormats.insert(SansAccents(s), format);
}

void TxSourceMemoire::DeclarerBase(const QString& chemin, const PxSource& source)
{
    const QString c = Rogner(chemin);
    if (c.isEmpty())
        throw ExReport(QStringLiteral("DeclarerBase : le chemin est vide (la base courante n'a pas à être déclarée)"));
    if (!source)
        throw ExReport(QStringLiteral("DeclarerBase : aucune source pour ") + c);
    // The path is filed trimmed and in lower case; SourceDe has to apply the same two steps to
    // find it.
    FBases.insert(c.toLower(), source);
}

// ---------------------------------------------------------------- IxSource

PxListe TxSourceMemoire::OuvrirTable(const QString& table, const QString& index)
{
    // An unknown table raises an error here, whereas Requete answers one with an empty list.
    const PxTableMemoire& t = TableDe(table);
    auto l = std::make_shared<TxListeMemoire>(t, ToutesLignes(*t), SegmentsPour(*t, index));
    l->Trier();
    QString description = QStringLiteral("Table ") + t->Nom();
    if (!Rogner(index).isEmpty())
        description += QStringLiteral(" classée par ") + index;
    l->Decrire(description);
    return l;
}

PxListe TxSourceMemoire::Requete(const QString& sql, const TxValeurs* valeurs)
{
    // The statement is analysed before the table is looked up, since the analysis is what yields
    // the table's name. An unknown table then gives an empty list that still carries the
    // description.
    const TxRequeteSql r = Analyser(sql, valeurs);
    const QString description = Rogner(sql) + (valeurs ? ListeValeurs(*valeurs) : QString());
    const auto it = FTables.constFind(SansAccents(r.Table));
    if (it == FTables.constEnd()) {
        auto vide = TxListeMemoire::CreerVide(r.Table);
        vide->Decrire(description);
        return vide;
    }
    // The sort columns of the statement become the list's segments, and Trier receives the
    // descending flags that go with them.
    auto l = std::make_shared<TxListeMemoire>(*it, LignesRetenues(r, **it), r.Tri);
    l->Trier(r.Descendants);
    l->Decrire(description);
    return l;
}

PxListe TxSourceMemoire::OuvrirRequete(const QString& sql) { return Requete(sql, nullptr); }

PxListe TxSourceMemoire::OuvrirRequeteParametree(const QString& sql, const TxValeurs& valeurs)
{
    return Requete(sql, &valeurs);
}

PxListe TxSourceMemoire::OuvrirTableFiltree(const QString& table, const QString& index, const QString& condition,
                                            const TxValeurs& valeurs)
{
    const PxTableMemoire& t = TableDe(table);
    const QString c = Rogner(condition);
    QVector<int32_t> lignes;
    if (!c.isEmpty()) {
        const TxRequeteSql r = Analyser(Crochets(t->Nom()) + condition, &valeurs);
        // The order belongs to the index, so a condition that brings its own ORDER BY is refused
        // instead of having its sort silently dropped.
        if (!r.Tri.isEmpty())
            throw ExReport(
                QStringLiteral("Filtre de la table %1 : une condition ne trie pas (ORDER BY), la table suit son index : %2")
                    .arg(table, condition));
        lignes = LignesRetenues(r, *t);
    } else {
        // Values without a condition have no "?" to fill, so they are refused rather than ignored,
        // which would open the whole table.
        if (!valeurs.isEmpty())
            throw ExReport(QStringLiteral("Filtre de la table %1 : aucune condition pour %2")
                               .arg(table, Denombrer(int32_t(valeurs.size()), QStringLiteral("%d valeur"), QStringLiteral("%d valeurs")).Texte()));
        lignes = ToutesLignes(*t);
    }
    auto l = std::make_shared<TxListeMemoire>(t, lignes, SegmentsPour(*t, index));
    l->Trier();
    QString description = QStringLiteral("Table ") + t->Nom();
    if (!Rogner(index).isEmpty())
        description += QStringLiteral(" classée par ") + index;
    if (!c.isEmpty())
        description += QStringLiteral(" où ") + c + ListeValeurs(valeurs);
    l->Decrire(description);
    return l;
}

// Links by index and not by foreign key: the first segment of the table's first index is the link
// column. That index therefore needs at least one segment.
PxListe TxSourceMemoire::OuvrirLiee(const QString& table, const PxListe& de)
{
    const PxTableMemoire& t = TableDe(table);
    if (t->NomsIndex().isEmpty())
        throw ExReport(QStringLiteral("Liste liée impossible : %1 n'a pas d'index").arg(table));
    const QStringList segments = t->SegmentsIndex(t->PremierIndex());
    const QString lien = segments.first();
    QVector<int32_t> lignes;
    QString description = QStringLiteral("Table ") + t->Nom();
    // Without a master, or with a master at its end, lignes stays empty: the list is opened
    // without rows, and the description says which case it was.
    if (!de) {
        description += QStringLiteral(" (aucune liste maître)");
    } else if (de->Fin()) {
        description += QStringLiteral(" de %1 (aucun enregistrement)").arg(de->Table());
    } else {
        auto* m = dynamic_cast<TxListeMemoire*>(de.get());
        // A master sorted by segments gives the value of its first one, whatever that column is
        // called; otherwise it has to have a column named like the link. If the master is sorted
        // by Code and stands on 7, the rows kept are those whose link column equals 7.
        const TxValeur maitre = m && !m->Segments().isEmpty() ? de->Valeur(m->Segments().first()) : de->Valeur(lien);
        const int32_t colonne = t->IndiceChamp(lien);
        const QVector<TxValeurs>& rangs = t->Lignes();
        for (qsizetype i = 0; i < rangs.size(); ++i)
            if (ComparerValeurs(rangs[i][colonne], maitre) == 0)
                lignes << int32_t(i);
        description += QStringLiteral(" de %1 (%2 = %3)").arg(de->Table(), lien, LitteralDescription(maitre));
    }
    auto l = std::make_shared<TxListeMemoire>(t, lignes, segments);
    l->Trier();
    l->Decrire(description);
    return l;
}

PxListe TxSourceMemoire::ListeCourante(const QString& index)
{
    if (!FListeCourante)
        return nullptr;
    auto* m = dynamic_cast<TxListeMemoire*>(FListeCourante.get());
    // Without an index the list itself is returned, not a copy, so moving through it moves the one
    // that was set. A list that is not a memory list is also returned as it is, since its rows
    // cannot be sorted again here.
    if (Rogner(index).isEmpty() || !m)
        return FListeCourante;
    const PxTableMemoire& t = m->TableMemoire();
    // The new list takes the ranks of the current one, so its selection is kept and only the order
    // changes.
    auto l = std::make_shared<TxListeMemoire>(t, m->Rangs(), SegmentsPour(*t, index));
    l->Trier();
    l->Decrire(QStringLiteral("Liste courante (Table %1) classée par %2").arg(t->Nom(), index));
    return l;
}

PxListe TxSourceMemoire::ListeCouranteFiltree(const QString& index, const QString& condition,
                                              const TxValeurs& valeurs)
{
    const QString c = Rogner(condition);
    // These checks run from the arguments to the list, so stray values are reported even when no
    // current list was set.
    if (c.isEmpty() && !valeurs.isEmpty())
        throw ExReport(QStringLiteral("Filtre de la liste courante : aucune condition pour %1")
                           .arg(Denombrer(int32_t(valeurs.size()), QStringLiteral("%d valeur"), QStringLiteral("%d valeurs"))));
    if (!FListeCourante)
        throw ExReport(QStringLiteral("Aucune liste courante n'a été fournie"));
    auto* m = dynamic_cast<TxListeMemoire*>(FListeCourante.get());
    if (!m)
        throw ExReport(QStringLiteral("Filtre de la liste courante : la liste courante posée ne se relit pas filtrée"));
    if (c.isEmpty())
        return ListeCourante(index);
    const PxTableMemoire& t = m->TableMemoire();
    const TxRequeteSql r = Analyser(Crochets(t->Nom()) + condition, &valeurs);
    if (!r.Tri.isEmpty())
        throw ExReport(
            QStringLiteral("Filtre de la liste courante : une condition ne trie pas (ORDER BY), la liste suit son ordre : %1")
                .arg(condition));
    // The condition is tried on the whole table, then crossed with the current list's ranks. If
    // the list holds 4, 1, 3 and the condition keeps 1, 2, 4, the result is 4, 1: walking the list
    // and not the set preserves its order before the sort.
    const QVector<int32_t> retenues = LignesRetenues(r, *t);
    const QSet<int32_t> marquees(retenues.cbegin(), retenues.cend());
    QVector<int32_t> lignes;
    for (int32_t rang : m->Rangs())
        if (marquees.contains(rang))
            lignes << rang;
    auto l = std::make_shared<TxListeMemoire>(t, lignes, SegmentsPour(*t, index));
    l->Trier();
    QString description = QStringLiteral("Liste courante (Table %1)").arg(t->Nom());
    if (!Rogner(index).isEmpty())
        description += QStringLiteral(" classée par ") + index;
    description += QStringLiteral(" où ") + c + ListeValeurs(valeurs);
    l->Decrire(description);
    return l;
}

QString TxSourceMemoire::NomEnClair(const QString& table, const QString& champ)
{
    const auto it = FNomsEnClair.constFind(SansAccents(table) + u'|' + SansAccents(champ));
    if (it != FNomsEnClair.constEnd())
        return *it;
    // A name that was not declared stands for itself, so a description never fails for want of a
    // plain name.
    return champ.isEmpty() ? table : champ;
}

// An undeclared root gives null, not an error.
PxListe TxSourceMemoire::Racine(const QString& nom) { return FRacines.value(SansAccents(nom)); }

void TxSourceMemoire::Executer(const QString& sql)
{
    // A refusal comes before the recording, so FExecutions holds only the statements that were
    // allowed. The tables are not changed by them.
    if (!AutoriserExecute)
        throw ExExecuteNonExecute(QStringLiteral("Execute n'est pas autorisé par cette source"));
    FExecutions << sql;
}

// An unknown sort of value gives an empty format.
QString TxSourceMemoire::FormatParDefaut(const QString& sorte) { return FFormats.value(SansAccents(Rogner(sorte))); }

// ---------------------------------------------------------------- companions

QVector<TxChampDecrit> TxSourceMemoire::Champs(const QString& table)
{
    const auto it = FTables.constFind(SansAccents(table));
    if (it == FTables.constEnd())
        return {};
    const TxTableMemoire& t = **it;
    QVector<TxChampDecrit> r;
    for (qsizetype i = 0; i < t.Champs().size(); ++i) {
        TxChampDecrit c;
        c.Reference = t.Champs()[i];
        c.NomEnClair = NomEnClair(table, c.Reference);
        // Memory tables declare no kinds, so the kind is deduced from the first row alone; an
        // empty table gives scInconnue.
        c.Sorte = t.Lignes().isEmpty() ? scInconnue : SorteDeValeur(t.Lignes().first()[i]);
        r << c;
    }
    return r;
}

QVector<TxIndexDecrit> TxSourceMemoire::Index(const QString& table)
{
    const auto it = FTables.constFind(SansAccents(table));
    if (it == FTables.constEnd())
        return {};
    QVector<TxIndexDecrit> r;
    for (const QString& nom : (*it)->NomsIndex())
        r << TxIndexDecrit{nom, (*it)->SegmentsIndex(nom)};
    return r;
}

PxSource TxSourceMemoire::SourceDe(const QString& chemin)
{
    const QString c = Rogner(chemin);
    const auto it = FBases.constFind(c.toLower());
    // An empty path ends here as well, since DeclarerBase refuses to file one.
    if (it == FBases.constEnd())
        throw ExReport(QStringLiteral("base inconnue : ") + c);
    return *it;
}

QString TxSourceMemoire::TableListeCourante()
{
    // A declared name comes before the list's own table. With neither, or with a list that is not
    // a memory list, the result is empty.
    if (!FTableCourante.isEmpty())
        return FTableCourante;
    if (auto* m = dynamic_cast<TxListeMemoire*>(FListeCourante.get()))
        return m->Table();
    return {};
}

} // namespace zov::report
