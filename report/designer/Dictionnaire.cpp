/*
 * Builds the tree of fields that can be put in a report, from the template's script and from a
 * data source that may be absent. ConstruireDictionnaire drives it: a static walk of the script
 * finds the lists and the text of their queries, from which a main table is deduced for each.
 * TxConstruction then makes the roots in a fixed order: script lists, their fields, roots of the
 * source, and general information last. Failures of the source are absorbed along the way, leaving
 * names or fields out. Text positions in the query search start at 1, with 0 for not found.
 */
#include "report/designer/Dictionnaire.h"

#include "report/language/Analyse.h"
#include "report/language/Valeur.h"

#include <QHash>

#include <algorithm>
#include <memory>
#include <type_traits>

namespace zov::report {

namespace {

// Decides where a word ends: an underscore belongs to the word, a dot or a bracket does not.
bool EstMotCar(QChar c) { return c.isLetter() || c.isDigit() || c == u'_'; }

// The whole word at p (1-based), ASCII case ignored.
bool MotEnPosition(const QString& texte, qsizetype p, QStringView mot)
{
    if (p < 1 || p + mot.size() - 1 > texte.size())
        return false;
    if (QStringView(texte).mid(p - 1, mot.size()).compare(mot, Qt::CaseInsensitive) != 0)
        return false;
    if (p > 1 && EstMotCar(texte[p - 2]))
        return false;
    const qsizetype apres = p - 1 + mot.size();
    return apres >= texte.size() || !EstMotCar(texte[apres]);
}

// Returns the position of the first whole word at or after depuis, counted from 1, or 0. A start
// below 1 is brought up to 1.
qsizetype ChercherMot(const QString& texte, QStringView mot, qsizetype depuis)
{
    for (qsizetype p = std::max<qsizetype>(depuis, 1); p + mot.size() - 1 <= texte.size(); ++p)
        if (MotEnPosition(texte, p, mot))
            return p;
    return 0;
}

QString NomNettoye(const QString& texte)
{
    // Only the two ends are cleaned: "[Clients];" gives "Clients", and the same characters inside
    // a name stay.
    const auto retire = [](QChar c) { return QStringView(u" []\"`'.;").contains(c); };
    qsizetype a = 0, b = texte.size();
    while (a < b && retire(texte[a]))
        ++a;
    while (b > a && retire(texte[b - 1]))
        --b;
    return texte.mid(a, b - a);
}

// "prefixe.champ", each part as a script writes it, made in one piece: a
// dictionary holds one such text per field of every list.
QString Qualifie(const QString& prefixe, bool prefixeSimple, const QString& champ, bool champSimple)
{
    QString r;
    // The 5 leaves room for the dot and two pairs of brackets, so the text is allocated once.
    r.reserve(prefixe.size() + champ.size() + 5);
    const auto ajouter = [&](const QString& nom, bool simple) {
        if (simple)
            r += nom;
        else
            r += u'[', r += nom, r += u']';
    };
    ajouter(prefixe, prefixeSimple);
    r += u'.';
    ajouter(champ, champSimple);
    return r;
}

// Tells a plain table name from a query. An empty result means that the table cannot be known.
QString TableDeSource(const QString& source)
{
    const QString t = source.trimmed();
    if (!t.contains(MarqueInconnue))
        return EstNomSimple(t) ? t : TablePrincipaleRequete(t);
    // With an unknown part, the text is of use only as a query, whose table may still be readable:
    // "select * from Clients where Code=" followed by something unknown still gives Clients. An
    // unknown part without a select could be any name.
    return ChercherMot(t, u"select", 1) > 0 ? TablePrincipaleRequete(t) : QString();
}

TxSorteChamp SorteDeValeur(TxSorteValeur s)
{
    switch (s) {
    case svNombre: return scNombre;
    case svTexte: return scTexte;
    case svDate: return scDate;
    default: return scInconnue;
    }
}

// The static walk: what each variable holds when it is a constant text,
// the Liste statements with the text of their source, the Form questions.
class TxParcours {
public:
    // The walk happens here, once. Listes keeps pointers into the script, which must therefore
    // outlive this object.
    explicit TxParcours(const TxScript* script)
    {
        if (script)
            Parcourir(script->Instructions);
    }
    QVector<const TxInstrListe*> Listes;
    // Filled one for one with Listes, an empty text standing for a list without a source.
    QStringList Textes;
    QVector<TxDemande> Demandes;

private:
    void Parcourir(const TxListeInstr& instructions);
    QString TexteStatique(const TxExpr* e) const;

    QHash<QString, QString> FValeurs;
};

void TxParcours::Parcourir(const TxListeInstr& instructions)
{
    for (const PxInstr& i : instructions) {
        switch (i->Sorte()) {
        case snAffectation: {
            const auto* a = static_cast<const TxInstrAffectation*>(i.get());
            // The value is worked out before it is stored, so a variable that extends itself
            // builds on its previous text. Statements are read in written order and conditions are
            // not evaluated: the last assignment met holds for what follows.
            if (a->Cible)
                FValeurs.insert(SansAccents(a->Cible->Nom), TexteStatique(a->Valeur.get()));
            break;
        }
        case snListe: {
            const auto* l = static_cast<const TxInstrListe*>(i.get());
            Listes << l;
            Textes << (l->Source ? TexteStatique(l->Source.get()) : QString());
            break;
        }
        case snInstrSi: {
            const auto* s = static_cast<const TxInstrSi*>(i.get());
            Parcourir(s->Alors);
            Parcourir(s->Sinon);
            break;
        }
        case snPourChaque:
        // Both kinds of loop are read as TxInstrPourChaque, so a node of either sort must be of
        // that type.
        case snPourIndice: Parcourir(static_cast<const TxInstrPourChaque*>(i.get())->Corps); break;
        case snFaire: Parcourir(static_cast<const TxInstrFaire*>(i.get())->Corps); break;
        case snSelon: {
            const auto* s = static_cast<const TxInstrSelon*>(i.get());
            for (const auto& c : s->Cas)
                Parcourir(c->Corps);
            Parcourir(s->Sinon);
            break;
        }
        case snForm: Demandes += static_cast<const TxInstrForm*>(i.get())->Demandes; break;
        default: break;
        }
    }
}

// Gives the text an expression has without running the script, with MarqueInconnue wherever a part
// depends on execution.
QString TxParcours::TexteStatique(const TxExpr* e) const
{
    if (!e)
        return MarqueInconnue;
    switch (e->Sorte()) {
    case snConstante: return static_cast<const TxExprConstante*>(e)->Valeur.EnTexte();
    case snNom: return FValeurs.value(SansAccents(static_cast<const TxExprNom*>(e)->Nom), MarqueInconnue);
    case snBinaire: {
        const auto* b = static_cast<const TxExprBinaire*>(e);
        // The known side of a concatenation is kept beside the mark, which lets TableDeSource
        // still find the table in a query whose condition is computed. Other operators make the
        // whole result unknown.
        if (b->Operateur == opConcat)
            return TexteStatique(b->Gauche.get()) + TexteStatique(b->Droite.get());
        return MarqueInconnue;
    }
    default: return MarqueInconnue;
    }
}

// The roots being built over the source (which may be null). A source that
// fails on a question answers nothing: the dictionary only degrades.
class TxConstruction {
public:
    explicit TxConstruction(IxSource* source) : FSource(source), FDico(source ? source->EnDictionnaire() : nullptr) {}

    void AjouterListe(const QString& table, const QString& variable);
    void FeuillesTables();
    void AjouterRacineSource(const QString& nom);
    void AjouterInformations(const TxScript* script, const TxParcours& parcours, const QStringList& informations);
    QVector<TxRacine> Racines;

private:
    // Runs one question to the source and turns any exception into a default-made result. The
    // result type of f must therefore have a default constructor, and callers treat the empty
    // value as no answer.
    template <class F, class R = std::invoke_result_t<F>>
    static R Sans(F f)
    {
        try {
            return f();
        } catch (...) {
            return R();
        }
    }
    QString LibelleTable(const QString& table);
    QVector<TxFeuille> FeuillesRacine(const QString& nom);
    static void AjouterInformation(TxRacine& racine, const QString& nom, TxSorteChamp sorte);

    IxSource* FSource;
    IxSourceDictionnaire* FDico;
    QStringList FClesTables; // of the list roots, one for one
};

// Asks the dictionary first, then the source, and falls back on the raw table name, so a failed or
// empty answer still leaves a label.
QString TxConstruction::LibelleTable(const QString& table)
{
    if (FDico)
        if (const QString l = Sans([&] { return FDico->NomEnClairTable(table); }); !l.isEmpty())
            return l;
    if (FSource)
        if (const QString l = Sans([&] { return FSource->NomEnClair(table, QString()); }); !l.isEmpty())
            return l;
    return table;
}

// When a table comes back, its earlier root goes and the new one is put last, under the latest
// variable. All calls must come before roots of other kinds are added, or the indices of Racines
// and FClesTables would no longer match.
void TxConstruction::AjouterListe(const QString& table, const QString& variable)
{
    // The roots so far are all lists: their tables' keys stand beside them.
    const QString cle = SansAccents(table);
    // Walked backwards so that a removal does not shift the entries still to be seen.
    for (qsizetype i = Racines.size() - 1; i >= 0; --i)
        if (FClesTables[i] == cle) {
            Racines.removeAt(i);
            FClesTables.removeAt(i);
        }
    FClesTables << cle;
    TxRacine r;
    r.Table = table;
    r.Variable = variable;
    r.Sorte = table.isEmpty() ? srSansNom : srListe;
    if (!table.isEmpty())
        r.Libelle = LibelleTable(table);
    Racines << r;
}

// Run once, after the last AjouterListe: replaced roots are then not asked about, while a second
// run would add every field twice.
void TxConstruction::FeuillesTables()
{
    if (!FDico)
        return;
    for (TxRacine& r : Racines) {
        if (r.Sorte != srListe || r.Table.isEmpty())
            continue;
        const QVector<TxChampDecrit> champs = Sans([&] { return FDico->Champs(r.Table); });
        r.Feuilles.reserve(champs.size());
        const bool variableSimple = EstNomSimple(r.Variable);
        for (const TxChampDecrit& c : champs) {
            TxFeuille& f = r.Feuilles.emplace_back();
            f.Reference = c.Reference;
            f.NomEnClair = c.NomEnClair.isEmpty() ? c.Reference : c.NomEnClair;
            f.Sorte = c.Sorte;
            f.Prefixe = r.Variable;
            f.Champ = c.Reference;
            // The name is kept bare in Champ and the need for brackets apart, while TexteScript
            // holds the ready-made form: a field "Code postal" of variable Cli is written
            // Cli.[Code postal].
            f.Crochets = !EstNomSimple(c.Reference);
            f.TexteScript = Qualifie(r.Variable, variableSimple, c.Reference, !f.Crochets);
        }
    }
}

// Uses FSource without a test, so it may only be called when there is a source. The root is added
// even when no fields can be read.
void TxConstruction::AjouterRacineSource(const QString& nom)
{
    TxRacine r;
    r.Sorte = srApplication;
    r.Table = nom;
    r.Libelle = Sans([&] { return FSource->NomEnClair(nom, QString()); });
    if (r.Libelle.isEmpty() || r.Libelle == nom)
        r.Libelle = MemeTexteSansAccents(nom, u"DefSte") ? QStringLiteral("Définition de la société") : nom;
    r.Feuilles = FeuillesRacine(nom);
    Racines << r;
}

// The list itself decides which fields exist and in what order; the descriptions of the dictionary
// only add their kinds.
QVector<TxFeuille> TxConstruction::FeuillesRacine(const QString& nom)
{
    QVector<TxFeuille> r;
    const PxListe l = Sans([&] { return FSource->Racine(nom); });
    if (!l)
        return r;
    const QVector<TxChampDecrit> decrits = FDico ? Sans([&] { return FDico->Champs(nom); }) : QVector<TxChampDecrit>();
    const bool defSte = MemeTexteSansAccents(nom, u"DefSte");
    for (const QString& champ : Sans([&] { return l->Champs(); })) {
        TxFeuille f;
        f.Reference = champ;
        f.NomEnClair = Sans([&] { return FSource->NomEnClair(nom, champ); });
        if (f.NomEnClair.isEmpty())
            f.NomEnClair = champ;
        f.Champ = champ;
        const auto decrit = std::find_if(decrits.cbegin(), decrits.cend(), [&](const TxChampDecrit& c) {
            // A description of unknown kind is passed over, so that the kind is then sought in the
            // value itself.
            return MemeTexteSansAccents(c.Reference, champ) && c.Sorte != scInconnue;
        });
        if (decrit != decrits.cend()) {
            f.Sorte = decrit->Sorte;
        } else {
            // Without a description, the kind comes from the current value, and bytes recognised
            // as an image take precedence over it.
            f.Sorte = SorteDeValeur(Sans([&] { return l->Valeur(champ); }).Sorte);
            if (IxListeOctets* o = l->EnListeOctets())
                if (!SorteImage(Sans([&] { return o->Octets(champ); })).isEmpty())
                    f.Sorte = scImage;
        }
        // Fields of DefSte are written with their root as prefix. Those of other roots stand alone
        // in brackets, with no prefix, even when the name is simple.
        if (defSte) {
            f.Prefixe = nom;
            f.Crochets = !EstNomSimple(champ);
            f.TexteScript = Qualifie(nom, true, champ, !f.Crochets);
        } else {
            f.Crochets = true;
            f.TexteScript = u'[' + champ + u']';
        }
        r << f;
    }
    return r;
}

void TxConstruction::AjouterInformation(TxRacine& racine, const QString& nom, TxSorteChamp sorte)
{
    // One name gives one leaf, accents ignored, and the first to come keeps its place and
    // spelling. A later call can only supply a kind that was unknown: a global followed by a date
    // question of the same name becomes a date.
    for (TxFeuille& f : racine.Feuilles)
        if (MemeTexteSansAccents(f.Reference, nom)) {
            if (f.Sorte == scInconnue && sorte != scInconnue)
                f.Sorte = sorte;
            return;
        }
    TxFeuille f;
    f.Reference = f.NomEnClair = f.Champ = nom;
    f.Sorte = sorte;
    f.Crochets = true;
    f.TexteScript = u'[' + nom + u']';
    racine.Feuilles << f;
}

void TxConstruction::AjouterInformations(const TxScript* script, const TxParcours& parcours, const QStringList& informations)
{
    TxRacine r;
    r.Libelle = QStringLiteral("Informations générales");
    r.Sorte = srInformations;
    static const struct {
        const char* Nom;
        TxSorteChamp Sorte;
    } Standard[] = {{"Titre Edition", scTexte},     {"Page", scNombre},          {"Numéro page", scNombre},
                    {"Total pages", scNombre},      {"Classement", scTexte},     {"Filtre", scTexte},
                    {"Date Edition", scTexte},      {"Heure Edition", scTexte},  {"Nombre exemplaires", scNombre},
                    {"Exemplaire courant", scNombre}};
    // These come first, so a global called "Page" adds nothing and the number kind stays. The
    // names hold accents, hence fromUtf8.
    for (const auto& s : Standard)
        AjouterInformation(r, QString::fromUtf8(s.Nom), s.Sorte);
    for (const QString& i : informations)
        if (const QString n = i.trimmed(); !n.isEmpty())
            AjouterInformation(r, n, scInconnue);
    if (script)
        for (const QString& g : script->Globales)
            AjouterInformation(r, g, scInconnue);
    // Questions found by the walk carry a kind, so they come before the bare names of
    // script->Demandes, which cannot take it away.
    for (const TxDemande& d : parcours.Demandes)
        AjouterInformation(r, d.Variable, d.Sorte == sdDate ? scDate : scTexte);
    if (script)
        for (const QString& d : script->Demandes)
            AjouterInformation(r, d, scInconnue);
    Racines << r;
}

} // namespace

// Matches the table or the label, accents ignored, and returns the first root that fits or -1.
// Empty tables and labels are skipped so that an empty name does not hit an unnamed list.
int32_t TxDictionnaire::IndiceRacine(const QString& nom) const
{
    for (qsizetype i = 0; i < Racines.size(); ++i) {
        const TxRacine& r = Racines[i];
        if ((!r.Table.isEmpty() && MemeTexteSansAccents(r.Table, nom)) || (!r.Libelle.isEmpty() && MemeTexteSansAccents(r.Libelle, nom)))
            return int32_t(i);
    }
    return -1;
}

int32_t TxDictionnaire::IndiceFeuille(int32_t racine, const QString& nom) const
{
    // Takes the -1 of IndiceRacine as well, so the two calls can be chained without a test between
    // them.
    if (racine < 0 || racine >= Racines.size())
        return -1;
    const QVector<TxFeuille>& f = Racines[racine].Feuilles;
    for (qsizetype i = 0; i < f.size(); ++i)
        if (MemeTexteSansAccents(f[i].Reference, nom) || MemeTexteSansAccents(f[i].NomEnClair, nom))
            return int32_t(i);
    return -1;
}

// A simple name can be written in a script without brackets. A digit may come first; the empty
// name is not simple.
bool EstNomSimple(const QString& nom)
{
    return !nom.isEmpty() && std::all_of(nom.begin(), nom.end(), [](QChar c) { return c.isLetter() || c.isDigit() || c == u'_'; });
}

QString NomScript(const QString& nom) { return EstNomSimple(nom) ? nom : u'[' + nom + u']'; }

// Guesses the table whose rows a query returns, by cutting up its text and not by a full SQL
// analysis. An empty result means no table could be settled on.
QString TablePrincipaleRequete(const QString& sql)
{
    QString s = sql;
    // Each character is replaced by one blank, so positions do not move and words on separate
    // lines become separate tokens.
    for (QChar& c : s)
        if (c == u'\r' || c == u'\n' || c == u'\t')
            c = u' ';
    const qsizetype p = ChercherMot(s, u"select", 1);
    if (p == 0)
        return {};
    const qsizetype q = ChercherMot(s, u"from", p + 6);
    if (q == 0)
        return {};
    // Positions count from 1 but mid counts from 0. In "select Nom from Clients", p is 1 and q is
    // 12: mid(6, 5) gives the columns, and with fin at 24, mid(15, 8) gives the tables.
    QString colonnes = s.mid(p + 5, q - p - 6).trimmed();
    qsizetype fin = s.size() + 1;
    // The nearest of these words ends the table part. They are sought as whole words, so "inner"
    // is not taken for "in".
    for (QStringView mot : {u"where", u"order", u"group", u"having", u"union", u"in"})
        if (const qsizetype m = ChercherMot(s, mot, q + 4); m > 0 && m < fin)
            fin = m;
    QString from = s.mid(q + 3, fin - q - 4);
    // Tested on the table part alone: an unknown value in the conditions does no harm, but an
    // unknown table name would.
    if (from.contains(MarqueInconnue))
        return {};
    // Brackets around joins become blanks and commas get blanks around them, so that splitting on
    // blanks makes each comma a token of its own.
    from.replace(u'(', u' ').replace(u')', u' ').replace(QStringLiteral(","), QStringLiteral(" , "));
    QStringList tables;
    QHash<QString, QString> alias;
    // attendTable says that the next name is a table rather than an alias; dansOn skips the words
    // of a join condition until a comma or a join word.
    bool attendTable = true, dansOn = false;
    QString courante;
    for (const QString& jeton : from.split(u' ', Qt::SkipEmptyParts)) {
        const QString j = jeton.toLower();
        if (j == u",") {
            attendTable = true;
            dansOn = false;
        } else if (j == u"left" || j == u"right" || j == u"inner" || j == u"outer" || j == u"full" || j == u"cross"
                   || j == u"natural") {
            dansOn = false;
        } else if (j == u"join") {
            attendTable = true;
            dansOn = false;
        } else if (j == u"on") {
            dansOn = true;
        } else if (j == u"as" || dansOn) {
        } else if (attendTable) {
            courante = NomNettoye(jeton);
            if (!courante.isEmpty()) {
                tables << courante;
                // A table is also entered under its own name, so "Clients.Nom" is resolved like
                // "c.Nom". For "Clients c inner join Villes v on ...", c leads to Clients and v to
                // Villes.
                alias.insert(SansAccents(courante), courante);
            }
            attendTable = false;
        } else if (!courante.isEmpty()) {
            alias.insert(SansAccents(NomNettoye(jeton)), courante);
        }
    }
    if (tables.isEmpty())
        return {};
    if (colonnes.startsWith(QStringLiteral("distinct "), Qt::CaseInsensitive))
        colonnes = colonnes.mid(9).trimmed();
    QStringList morceaux;
    int profondeur = 0;
    qsizetype debut = 0;
    // Runs one past the end so that the last piece is closed like the others; that test comes
    // first, before any character is read. Commas inside brackets do not cut: "Nom, Left(Ville,
    // 3)" gives two pieces.
    for (qsizetype i = 0; i <= colonnes.size(); ++i) {
        if (i == colonnes.size() || (colonnes[i] == u',' && profondeur == 0)) {
            morceaux << colonnes.mid(debut, i - debut).trimmed();
            debut = i + 1;
        } else if (colonnes[i] == u'(') {
            ++profondeur;
        } else if (colonnes[i] == u')') {
            --profondeur;
        }
    }
    QString candidat;
    int simples = 0, expressions = 0;
    for (const QString& m : morceaux) {
        if (m.isEmpty())
            continue;
        // A piece with a bracket is a computed column and says nothing about the table; it is only
        // counted.
        if (m.contains(u'(')) {
            ++expressions;
            continue;
        }
        ++simples;
        if (const qsizetype point = m.indexOf(u'.'); point >= 1) {
            const QString prefixe = NomNettoye(m.left(point));
            // The last column with a prefix decides: "c.Nom, v.Code" gives the table behind v. A
            // prefix that is not among the aliases is taken as the table name itself.
            candidat = alias.value(SansAccents(prefixe), prefixe);
        }
    }
    // With computed columns alone, as in "select Count(*) from Clients", the row belongs to no
    // table.
    if (simples == 0 && expressions > 0)
        return {};
    // Without any prefix among the columns, the first table of the from part is taken.
    const QString r = candidat.isEmpty() ? tables.first() : candidat;
    return r.contains(MarqueInconnue) || r == u"*" ? QString() : r;
}

// Needs a template, while source may be null: the script lists and the general information are
// then still given, without field leaves under the lists.
TxDictionnaire ConstruireDictionnaire(const TxModele* modele, IxSource* source, const QStringList& informations)
{
    if (!modele)
        throw ExReport(QStringLiteral("Aucun modèle : le dictionnaire ne peut pas être construit"));
    QString courante;
    if (source)
        if (IxSourceListeCourante* c = source->EnListeCourante()) {
            // A failure here is the same as having no current list: the name stays empty.
            try {
                courante = c->TableListeCourante().trimmed();
            } catch (...) {
            }
        }
    // Owns the script when the template has no analysed one. It must live to the end of the
    // function, as script and parcours point into it.
    std::unique_ptr<TxScript> analyse;
    const TxScript* script = modele->ScriptAnalyse.get();
    if (!script) {
        analyse = AnalyserScript(modele->Script);
        script = analyse.get();
    }
    const TxParcours parcours(script);
    TxConstruction c(source);
    for (qsizetype i = 0; i < script->ListesDeclarees.size(); ++i) {
        const TxListeDeclaree& d = script->ListesDeclarees[i];
        QString table;
        switch (d.Sorte) {
        case slTable:
        case slLiee: table = d.Table; break;
        case slRequete:
            // Declared lists and walked statements are paired by index, and the variable name
            // confirms the pair. If they do not match, the table stays unknown rather than being
            // taken from another list.
            if (i < parcours.Listes.size() && MemeTexteSansAccents(parcours.Listes[i]->Variable, d.Variable))
                table = TableDeSource(parcours.Textes[i]);
            break;
        case slCourante: table = courante; break;
        }
        // A name only partly known is worth no more than none: once cleared, the list becomes a
        // root without a table.
        if (table.contains(MarqueInconnue))
            table.clear();
        c.AjouterListe(table, d.Variable);
    }
    c.FeuillesTables();
    if (source) {
        QStringList noms;
        try {
            noms = source->Racines();
        } catch (...) {
        }
        // Two passes over the same names put DefSte ahead of the other roots, whatever order the
        // source gives.
        for (const QString& n : noms)
            if (MemeTexteSansAccents(n, u"DefSte"))
                c.AjouterRacineSource(n);
        for (const QString& n : noms)
            if (!MemeTexteSansAccents(n, u"DefSte"))
                c.AjouterRacineSource(n);
    }
    c.AjouterInformations(script, parcours, informations);
    return TxDictionnaire{c.Racines};
}

} // namespace zov::report
