// The interpreter's state, the resolution of names, list fields, assignment,
// the bookkeeping of empties by error, and the evaluation of expressions.
#include "report/language/Execution.h"

#include "report/language/Fonctions.h"

#include <QLocale>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <utility>

namespace zov::report {

namespace {

// The margin is relative for large numbers and never below 1e-12, so sums near zero still match.
// 0.1 + 0.2 equals 0.3 here, and 1e15 equals 1e15 + 1, since the margin there is 1000.
bool NombresEgaux(double a, double b)
{
    // Needed for infinities: the difference of two equal ones is NaN, which would fail the test
    // below.
    if (a == b)
        return true;
    const double ecart = std::fabs(a - b);
    return ecart <= std::max(std::min(std::fabs(a), std::fabs(b)) * 1e-12, 1e-12);
}

int ComparerNombres(double a, double b)
{
    // The same margin as equality, tested first, so that two numbers the language calls equal are
    // never ordered one before the other.
    if (NombresEgaux(a, b))
        return 0;
    return a < b ? -1 : 1;
}

// A value as a message shows it.
QString ApercuValeur(const TxValeur& v)
{
    if (v.EstAbsente())
        return QStringLiteral("0");
    if (v.Sorte == svNombre)
        return NombreEnTexte(v.Nombre);
    return u'"' + Abreger(v.EnTexte()) + u'"';
}

// A text, or a list through its text, read as a date; a date itself.
bool DateDeValeur(const TxValeur& v, double& jours)
{
    // An empty value is no date and gives false, as does a number, which ComparerDates takes on
    // its own path first. On false, jours keeps what it held.
    switch (v.Sorte) {
    case svDate:
        jours = v.Date.Jours();
        return true;
    case svTexte:
    case svListe: {
        DateHeure d;
        if (!TexteEnDate(v.EnTexte(), d))
            return false;
        jours = d.Jours();
        return true;
    }
    default:
        return false;
    }
}

// False when one side cannot be read as a date.
bool ComparerDates(const TxValeur& a, const TxValeur& b, int& r)
{
    // With a number on either side both are compared as numbers, so a date is taken through its
    // EnNombre and no text is read as a date.
    if (a.Sorte == svNombre || b.Sorte == svNombre) {
        r = ComparerNombres(a.EnNombre(), b.EnNombre());
        return true;
    }
    double x = 0, y = 0;
    // On false r is left as it was: a caller must look at the result before it uses r.
    if (!DateDeValeur(a, x) || !DateDeValeur(b, y))
        return false;
    r = ComparerNombres(x, y);
    return true;
}

// An empty value sides with numbers only when it faces one. Empty against 0 is compared as
// numbers, while empty against a text or another empty goes to the comparison of texts.
bool CompteCommeNombre(const TxValeur& v, const TxValeur& autre)
{
    return v.Sorte == svNombre || (v.Sorte == svVide && autre.Sorte == svNombre);
}

// The table is indexed by the node kind, so its order must follow TxSorteNoeud up to snSi. Any
// kind after that is shown as an instruction.
const char* NomDeNoeud(TxSorteNoeud s)
{
    static const char* const Noms[] = {
        "TxExprConstante", "TxExprNom", "TxExprChamp", "TxExprUnaire", "TxExprBinaire", "TxExprAppel", "TxExprSi"};
    return s <= snSi ? Noms[s] : "TxInstr";
}

} // namespace

bool ValeursEgales(const TxValeur& a, const TxValeur& b)
{
    // Dates go first, since a date may face a text or a number. A text that cannot be read as a
    // date is simply unequal, where ComparerValeursScript raises.
    if (a.Sorte == svDate || b.Sorte == svDate) {
        int r = 0;
        return ComparerDates(a, b, r) && r == 0;
    }
    const bool na = CompteCommeNombre(a, b), nb = CompteCommeNombre(b, a);
    if (na && nb)
        return NombresEgaux(a.EnNombre(), b.EnNombre());
    // Exactly one side is a number: 5 and the text "5" are different, with no attempt to convert
    // the text.
    if (na || nb)
        return false;
    return a.EnTexte() == b.EnTexte();
}

int ComparerValeursScript(const TxValeur& a, const TxValeur& b, int32_t ligne)
{
    if (a.Sorte == svDate || b.Sorte == svDate) {
        int r = 0;
        if (!ComparerDates(a, b, r))
            throw ExReport(QStringLiteral("comparer une date à un texte qui n'est pas une date : utilisez Chaine() (%1 et %2)")
                               .arg(ApercuValeur(a), ApercuValeur(b)),
                           ligne);
        return r;
    }
    const bool na = CompteCommeNombre(a, b), nb = CompteCommeNombre(b, a);
    if (na && nb)
        return ComparerNombres(a.EnNombre(), b.EnNombre());
    // An order between a text and a number has no meaning here, so 5 < "12" stops with the line
    // and both values, though 5 = "12" is merely false.
    if (na || nb)
        throw ExReport(QStringLiteral("comparer un texte à un nombre : utilisez Val() ou Chaine() (%1 et %2)")
                           .arg(ApercuValeur(a), ApercuValeur(b)),
                       ligne);
    // The comparison goes by character codes, not by the alphabet of a language: "Zoe" comes
    // before "abc", as Z is 90 and a is 97. The sign alone is kept.
    const int c = a.EnTexte().compare(b.EnTexte(), Qt::CaseSensitive);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

bool NombreDeValeur(const TxValeur& v, double& nombre)
{
    nombre = 0;
    if (v.Sorte == svNombre) {
        nombre = v.Nombre;
        return true;
    }
    // Dates, lists and empty values are refused, with nombre already set to 0.
    if (v.Sorte != svTexte)
        return false;
    // "1 234,5" becomes "1234.5" and gives 1234.5. "1,234.5" becomes "1.234.5", which is no
    // number, and gives false.
    QString t = Rogner(v.Texte);
    t.remove(u' ');
    t.replace(u',', u'.');
    bool ok = false;
    // The C locale keeps the reading the same whatever the settings of the machine.
    const double x = QLocale::c().toDouble(t, &ok);
    if (!ok)
        return false;
    nombre = x;
    return true;
}

// ---------------------------------------------------------------- life

TxExecution::TxExecution(const TxModele* modele, PxSource source, PxMiseEnPage page, QStringList* journal)
    : FModele(modele), FSource(std::move(source)), FPage(std::move(page)), FJournal(journal),
      FVariables(&FVariablesScript), FTableaux(&FTableauxScript), FDateEdition(LireHorloge())
{
    // Both evaluators hold this object's address, so they must not be called once the run is
    // destroyed; this is also a reason why a run cannot be copied.
    FEvaluateur = [this](const TxZone& zone) { return EvaluerZone(zone); };
    FEvaluateurEssai = [this](const TxZone& zone) {
        // The count is raised only while this zone is evaluated and comes back even if the
        // evaluation throws, so a failed trial does not leave the run in trial mode.
        TxRestaure<int32_t> essai(FEssaisEspace, FEssaisEspace + 1);
        return EvaluerZone(zone);
    };
}

TxExecution::~TxExecution()
{
    // The journal's callback is emptied here so that it does not stay set after the run is gone.
    if (FJournalDoc)
        FJournalDoc->ReleveGlobales = nullptr;
}

TxValeur TxExecution::Variable(const QString& nom) { return ValeurNom(nom, CleDeNom(nom)); }

PxListe TxExecution::Liste(const QString& nom) const { return FListes.value(CleDeNom(nom)); }

TxTableau* TxExecution::Tableau(const QString& nom) const { return TrouverTableau(CleDeNom(nom)); }

// ---------------------------------------------------------------- names

TxValeur TxExecution::ValeurNom(const QString& nom, const TxCle& k)
{
    // The first place that knows the name wins: variables, globals, arrays, lists, edition
    // variables, engine variables, functions, date built-ins, then fields of the source's roots. A
    // new variable thus hides a function or a field of the same name. Only a name found nowhere is
    // noted as never assigned.
    auto v = FVariables->constFind(k);
    if (v != FVariables->cend()) {
        const TxValeur r = *v;
        VerifierVideLu(nom, k, r, false, false);
        return r;
    }
    v = FGlobales.constFind(k);
    if (v != FGlobales.cend()) {
        const TxValeur r = *v;
        VerifierVideLu(nom, k, r, true, false);
        return r;
    }
    // An array named without an index gives an empty value, and is not counted as an empty by
    // error since the name is known.
    if (TrouverTableau(k))
        return TxValeur::Vide();
    const auto l = FListes.constFind(k);
    if (l != FListes.cend())
        return TxValeur::DeListe(*l);
    v = FEdition.constFind(k);
    if (v != FEdition.cend())
        return *v;
    TxValeur r;
    if (VariableMoteur(k, r))
        return r;
    // A function named without parentheses is called with no arguments, so reading a bare name can
    // run application code.
    TxFonctionExterne f;
    if (TrouverFonction(k, f))
        return f(TxValeurs());
    const QString& t = k.Texte();
    if (t == QLatin1String("aujourdhui") || t == QLatin1String("maintenant") || t == QLatin1String("heure"))
        return AppelerFonctionIntegree(t, TxValeurs(), 0);
    if (ChampDeRacine(Rogner(nom), r))
        return r;
    AvertirNomJamaisAffecte(nom, k);
    NoterJamaisAffecte(nom, false);
    return TxValeur::Vide();
}

namespace {

// The dossier's identity, bank details and legal mentions, as the company
// root gives them: a field written [IBAN] prints the dossier's record, never
// a variable or a global of the script that bears its name.
const QSet<QString>& ChampsDuDossier()
{
    // Built on the first call and kept. The names are folded by CleNom because they are looked up
    // by the text of a folded key.
    static const QSet<QString> champs = [] {
        QSet<QString> c;
        for (const char* n : {"Siret", "Siren", "NIntracommunautaire", "IBAN", "BIC", "FormeJuridique", "Capital",
                              "Registre", "RegistreVille", "CodeAPE", "MentionFormeCapital", "MentionRegistre",
                              "AdresseFE", "AdresseFESchema"})
            c.insert(CleNom(QString::fromLatin1(n)));
        return c;
    }();
    return champs;
}

} // namespace

bool TxExecution::ChampDuDossier(const QString& nom, const TxCle& k, TxValeur& valeur)
{
    // False here, or below when the root or its field is absent, sends the caller on to the
    // ordinary search, so a template without these data still finds its own variable.
    if (!FSource || !ChampsDuDossier().contains(k.Texte()))
        return false;
    const PxListe societe = FSource->Racine(QStringLiteral("DefSte"));
    const QString champ = Rogner(nom);
    if (!societe || !societe->ChampExiste(champ))
        return false;
    valeur = societe->Valeur(champ);
    return true;
}

// The order differs from ValeurNom: edition variables and globals come before the script's
// variables, and arrays, open lists and functions are not tried by their bare name. donnee ends
// false only when the value comes from a global or a script variable; it stays true for a name
// found nowhere.
TxValeur TxExecution::ValeurNomCrochets(const QString& nom, const TxCle& k, bool& donnee)
{
    donnee = true;
    {
        TxValeur r;
        if (ChampDuDossier(nom, k, r))
            return r;
    }
    // A dot counts only with something on both sides. [Clients.Nom] is split into Clients and Nom
    // and read as a field if Clients leads to a list; otherwise the whole name goes on through the
    // search below.
    const qsizetype point = nom.indexOf(u'.', 1);
    if (point > 0 && point < nom.size() - 1) {
        const QString liste = Rogner(nom.left(nom.indexOf(u'.')));
        const QString champ = Rogner(nom.mid(nom.indexOf(u'.') + 1));
        const TxCle cleListe = CleDeNom(liste);
        if (ListeNommee(liste, cleListe))
            return ValeurChamp(liste, cleListe, champ, 0);
    }
    auto v = FEdition.constFind(k);
    if (v != FEdition.cend())
        return *v;
    v = FGlobales.constFind(k);
    if (v != FGlobales.cend()) {
        donnee = false;
        const TxValeur r = *v;
        VerifierVideLu(nom, k, r, true, true);
        return r;
    }
    TxValeur r;
    if (VariableMoteur(k, r))
        return r;
    v = FVariables->constFind(k);
    if (v != FVariables->cend()) {
        donnee = false;
        r = *v;
        VerifierVideLu(nom, k, r, false, true);
        return r;
    }
    if (ChampDeRacine(Rogner(nom), r))
        return r;
    AvertirNomJamaisAffecte(nom, k);
    NoterJamaisAffecte(nom, true);
    return TxValeur::Vide();
}

// Two passes over the roots: the field's own name first, in all of them, then its plain label
// without regard to accents. An exact name in the last root therefore beats a label in the first.
// valeur is untouched when nothing matches.
bool TxExecution::ChampDeRacine(const QString& nom, TxValeur& valeur)
{
    if (!FSource)
        return false;
    const QStringList racines = FSource->Racines();
    for (const QString& r : racines) {
        const PxListe l = FSource->Racine(r);
        if (l && l->ChampExiste(nom)) {
            valeur = l->Valeur(nom);
            return true;
        }
    }
    for (const QString& r : racines) {
        const PxListe l = FSource->Racine(r);
        if (!l)
            continue;
        for (const QString& champ : l->Champs()) {
            if (MemeTexteSansAccents(FSource->NomEnClair(r, champ), nom)) {
                valeur = l->Valeur(champ);
                return true;
            }
        }
    }
    return false;
}

// ---------------------------------------------------------------- lists

bool TxExecution::ListeLitTable(const TxCle& cle, const QString& table) const
{
    const auto it = FTablesRequete.constFind(cle);
    if (it == FTablesRequete.cend())
        return false;
    for (const QString& t : *it)
        if (MemeTexteSansAccents(t, table))
            return true;
    return false;
}

// The name is tried as a variable, then as the table of a declared list, then as a table an open
// list reads, and last as a root of the source. The result may be null, and the caller decides
// whether that is an error.
PxListe TxExecution::ListeNommee(const QString& nom, const TxCle& cle)
{
    if (const PxListe l = FListes.value(cle))
        return l;
    if (FModele && FModele->ScriptAnalyse) {
        const auto& declarees = FModele->ScriptAnalyse->ListesDeclarees;
        // Read backwards so that the latest declaration on a table wins. A declaration whose
        // variable holds no list now is passed over, and the search goes on to an earlier one.
        for (qsizetype i = declarees.size() - 1; i >= 0; --i) {
            const TxListeDeclaree& d = declarees[i];
            if (d.Table.isEmpty() || !MemeTexteSansAccents(d.Table, nom))
                continue;
            if (const PxListe l = FListes.value(d.Cle.EstNulle() ? CleDeNom(d.Variable) : d.Cle))
                return l;
        }
    }
    // The list added last is tried first, which is what FOrdreListes is kept for: the hash itself
    // has no order.
    for (qsizetype i = FOrdreListes.size() - 1; i >= 0; --i) {
        const PxListe l = FListes.value(FOrdreListes[i]);
        if (l && (MemeTexteSansAccents(l->Table(), nom) || ListeLitTable(FOrdreListes[i], nom)))
            return l;
    }
    if (FSource)
        return FSource->Racine(nom);
    return nullptr;
}

// Stricter than ListeNommee: only a variable that holds a list will do, and a table or root name
// raises.
PxListe TxExecution::ListeOuverte(const QString& nom, const TxCle& cle, int32_t ligne) const
{
    PxListe l = FListes.value(cle);
    if (!l)
        throw ExReport(QStringLiteral("%1 n'est pas une liste ouverte").arg(Rogner(nom)), ligne);
    return l;
}

TxValeur TxExecution::ValeurChamp(const QString& liste, const TxCle& cleListe, const QString& champ, int32_t ligne)
{
    // Most fields are read from an open list: no reference is taken on it.
    PxListe tenue;
    const PxListe* p = nullptr;
    // p may point into FListes itself, so nothing may be inserted there or removed while it is in
    // use. A list found by ListeNommee is held by tenue instead until the return.
    const auto ouverte = FListes.constFind(cleListe);
    if (ouverte != FListes.cend() && *ouverte)
        p = &*ouverte;
    else if ((tenue = ListeNommee(liste, cleListe)))
        p = &tenue;
    if (!p)
        throw ExReport(QStringLiteral("Liste ou table inconnue : %1 (pour %1.%2)").arg(liste, champ), ligne);
    IxListe* l = p->get();
    if (ChampExiste(*p, champ)) {
        TxValeur v = l->Valeur(champ);
        // With no current record the read counts as an empty by error, even if the list still
        // gives a value.
        if (l->Fin()) {
            NoterVideParErreur(QStringLiteral("la liste %1 n'a pas d'enregistrement").arg(Rogner(liste)));
            if (v.EstVide() && !v.EstAbsente()) {
                // The empty value takes the kind of its field. Left as it is, an empty text field
                // would equal 0, since an empty counts as a number against one; as an empty text
                // it does not.
                switch (SorteDuChamp(l, champ)) {
                case scNombre:
                case scBooleen:
                    v = TxValeur::Absente();
                    break;
                case scTexte:
                case scDate:
                case scImage:
                    if (v.Sorte == svVide)
                        v = TxValeur::DeTexte(QString());
                    break;
                case scInconnue:
                    break;
                }
            }
        }
        return v;
    }
    // Filtre is answered by the engine only when the list has no field of that name, and only
    // through the variable that opened it, as the filter is kept under that key.
    if (MemeTexteSansAccents(champ, QStringLiteral("Filtre")) && FListes.contains(cleListe)) {
        const auto o = FOrigines.constFind(cleListe);
        if (o != FOrigines.cend())
            return TxValeur::DeTexte(o->Filtre);
    }
    // An unknown field does not stop the run as an unknown list does: it is noted and reads as
    // empty.
    NoterVideParErreur(QStringLiteral("champ inconnu : %1.%2").arg(Rogner(liste), Rogner(champ)));
    return TxValeur::Vide();
}

bool TxExecution::ChampExiste(const PxListe& liste, const QString& champ)
{
    const IxListe* l = liste.get();
    // The slot mixes the list's address, the name's length and its last letter. For one list,
    // "Nom" gives 21 ^ 109 = 120 and "Prix" 28 ^ 120 = 100, which fall in different slots of the
    // 16. Two fields that share a slot just replace each other.
    const size_t h = (reinterpret_cast<uintptr_t>(l) >> 4) ^ size_t(champ.size()) * 7 ^
                     (champ.isEmpty() ? 0u : champ.back().unicode());
    TxChampConnu& c = FChampsConnus[h % FChampsConnus.size()];
    // The address alone is not enough: a new list may be created where a destroyed one stood. The
    // weak reference tells them apart without keeping the list alive.
    if (c.Liste == l && c.Champ == champ && !c.Tenue.expired())
        return true;
    // A missing field is not remembered, so the list is asked again at each read.
    if (!liste->ChampExiste(champ))
        return false;
    // A copy of its own: the name may be a view on a text that goes first.
    c = TxChampConnu{l, liste, QString(champ.constData(), champ.size())};
    return true;
}

TxSorteChamp TxExecution::SorteDuChamp(IxListe* liste, const QString& champ)
{
    if (!liste)
        return scInconnue;
    if (IxListeSortes* s = liste->EnListeSortes())
        return s->SorteChamp(champ);
    // A list opened in another database is described by that database's dictionary, not by the one
    // of the run's source.
    PxSource source = FSource;
    QString base;
    TxOrigineListe o;
    if (OrigineDeListe(liste, o) && o.Source) {
        source = o.Source;
        base = Rogner(o.Base);
    }
    IxSourceDictionnaire* dictionnaire = source ? source->EnDictionnaire() : nullptr;
    if (!dictionnaire)
        return scInconnue;
    const QString table = liste->Table();
    // The base is part of the key, as two databases may have a table of the same name with other
    // fields. The tab keeps the two parts from running together.
    const QString cle = CleNom(base) + u'\t' + CleNom(table);
    auto it = FChampsDecrits.constFind(cle);
    if (it == FChampsDecrits.cend())
        it = FChampsDecrits.insert(cle, dictionnaire->Champs(table));
    for (const TxChampDecrit& c : *it)
        if (MemeTexteSansAccents(c.Reference, champ))
            return c.Sorte;
    return scInconnue;
}

// ---------------------------------------------------------------- assignment

void TxExecution::AffecterNom(const TxCle& k, const TxValeur& valeur, bool effacerMarque)
{
    // A name already global stays global, even when assigned a list: the list is then kept as a
    // value in FGlobales and does not enter FListes.
    const auto g = FGlobales.find(k);
    if (g != FGlobales.end()) {
        if (effacerMarque)
            FVidesGlobaux.remove(k);
        NoterBaseDeValeur(valeur);
        *g = valeur;
        return;
    }
    // Inside a formula the local marks are left alone, just as VerifierVideLu does not read them
    // there.
    if (!FDansFormule && effacerMarque)
        FVidesLocaux.remove(k);
    if (valeur.Sorte == svListe) {
        TxOrigineListe o;
        // The origin is copied before the entries of k are removed, since the list assigned may be
        // the one k already names.
        const bool origine = OrigineDeListe(valeur.Liste, o) && o.Source;
        FVariables->remove(k);
        // A name that already holds a list keeps its place in the order, which must hold each key
        // once.
        if (!FListes.contains(k))
            FOrdreListes.append(k);
        FListes.insert(k, valeur.Liste);
        // These entries described the former list. Kept, they would give its filter, base or
        // tables for the new one.
        FOrigines.remove(k);
        FBasesAlias.remove(k);
        FTablesRequete.remove(k);
        if (origine)
            FBasesAlias.insert(k, o);
        return;
    }
    // A name that turns from a list into a plain value must leave every list table, or ListeNommee
    // would still find the old list through its key.
    if (FListes.remove(k)) {
        FOrdreListes.removeAll(k);
        FOrigines.remove(k);
        FBasesAlias.remove(k);
        FTablesRequete.remove(k);
    }
    (*FVariables)[k] = valeur;
}

// ---------------------------------------------------------------- empties by error

void TxExecution::NoterVideParErreur(const QString& cause)
{
    // Every empty is counted, but only the first cause is kept. EvaluerAvecCauseVide relies on the
    // count to see that something happened.
    ++FVidesParErreur;
    if (FCauseVide.isEmpty())
        FCauseVide = cause;
}

void TxExecution::NoterJamaisAffecte(const QString& nom, bool crochets)
{
    ++FVidesParErreur;
    if (!FCauseVide.isEmpty())
        return;
    const QString n = Rogner(nom);
    FCauseVide = crochets ? u'[' + n + QStringLiteral("] n'a jamais reçu de valeur")
                          : n + QStringLiteral(" n'a jamais reçu de valeur");
}

void TxExecution::VerifierVideLu(const QString& nom, const TxCle& cle, const TxValeur& valeur, bool global,
                                 bool crochets)
{
    // The mark is looked at before the value: a name computed from an empty by error counts again
    // at each read, even if it now holds a text or 0. Without a mark, only a truly empty value is
    // noted.
    if (global) {
        const auto it = FVidesGlobaux.constFind(cle);
        if (it != FVidesGlobaux.cend())
            return NoterVideParErreur(*it);
    } else if (!FDansFormule) {
        const auto it = FVidesLocaux.constFind(cle);
        if (it != FVidesLocaux.cend())
            return NoterVideParErreur(*it);
    }
    if (valeur.Sorte == svVide)
        NoterJamaisAffecte(nom, crochets);
}

bool TxExecution::MemeMarque(const TxCle& cle, const QString& cause) const
{
    const auto& marques = FGlobales.contains(cle) ? FVidesGlobaux : FVidesLocaux;
    const auto it = marques.constFind(cle);
    // The cause is most often a copy of the mark itself.
    return it != marques.cend() && it->size() == cause.size() && (it->constData() == cause.constData() || *it == cause);
}

void TxExecution::MarquerVideParErreur(const QString& nom, const TxCle& cle, int32_t ligne, const QString& cause)
{
    if (FDansFormule)
        return;
    // Globals are looked up first, as in AffecterNom, so the mark goes where the value went. A
    // name in neither table, such as a list, gets no mark.
    QHash<TxCle, QString>* marques =
        FGlobales.contains(cle) ? &FVidesGlobaux : FVariables->contains(cle) ? &FVidesLocaux : nullptr;
    if (!marques)
        return;
    // A cause that holds this very mark already is cut there: names that
    // feed each other in a loop never make the text grow.
    const QString marque = QStringLiteral("%1 (ligne %2) vient d'un vide par erreur, ").arg(Rogner(nom)).arg(ligne);
    const qsizetype deja = cause.indexOf(marque);
    marques->insert(cle, deja >= 0 ? cause.mid(deja) : marque + cause);
}

void TxExecution::AvertirNomJamaisAffecte(const QString& nom, const TxCle& cle)
{
    // The condition is tested before the name is recorded, so a read elsewhere does not use up the
    // one warning each name gets.
    if (FDansCondition <= 0 || FNomsAvertis.contains(cle))
        return;
    FNomsAvertis.insert(cle);
    const QString n = Rogner(nom);
    if (FLigneCourante <= 0)
        Avertir(QStringLiteral("nom jamais affecté lu dans une condition : ") + n);
    else
        Avertir(QStringLiteral("ligne %1 : nom jamais affecté lu dans une condition : %2").arg(FLigneCourante).arg(n));
}

// Gives the cause of the empties met in this expression alone. cause is left as it was when there
// were none.
TxValeur TxExecution::EvaluerAvecCauseVide(const TxExpr* e, QString& cause)
{
    const int32_t n = FVidesParErreur;
    if (FCauseVide.isEmpty()) {
        // Nothing to put back: the cause recorded now stays the run's first.
        TxValeur v = Evaluer(e);
        if (FVidesParErreur != n)
            cause = FCauseVide;
        return v;
    }
    // The earlier cause is set aside, or NoterVideParErreur would keep it and hide the one
    // recorded now. TxRemise puts it back on return and on an exception alike, so the first cause
    // of the run is not lost.
    QString avant = std::exchange(FCauseVide, QString());
    struct TxRemise {
        QString& Cause;
        QString& Avant;
        ~TxRemise() { Cause = std::move(Avant); }
    } remise{FCauseVide, avant};
    TxValeur v = Evaluer(e);
    if (FVidesParErreur != n)
        cause = std::move(FCauseVide);
    return v;
}

// ---------------------------------------------------------------- expressions

bool TxExecution::EvaluerCondition(const TxExpr* e)
{
    // A depth and not a flag, since a condition may hold another; names read anywhere below e are
    // then warned about.
    TxRestaure<int32_t> condition(FDansCondition, FDansCondition + 1);
    return Evaluer(e).EnBooleen();
}

// The reference is to the tree or to tampon, so tampon must live as long as the result, and each
// operand needs its own.
const TxValeur& TxExecution::Operande(const TxExpr* e, TxValeur& tampon)
{
    if (e && e->Sorte() == snConstante)
        return static_cast<const TxExprConstante*>(e)->Valeur;
    return tampon = Evaluer(e);
}

TxValeur TxExecution::Evaluer(const TxExpr* e)
{
    if (!e)
        return TxValeur::Vide();
    switch (e->Sorte()) {
    case snConstante:
        return static_cast<const TxExprConstante*>(e)->Valeur;
    case snNom: {
        const auto* n = static_cast<const TxExprNom*>(e);
        // Kept for the warning on a name never assigned, which is raised deeper, where the node is
        // no longer at hand.
        FLigneCourante = e->Ligne();
        TxCle tampon;
        const TxCle& k = CleDe(n->Cle, n->Nom, tampon);
        if (n->Crochets) {
            bool donnee = false;
            return ValeurNomCrochets(n->Nom, k, donnee);
        }
        return ValeurNom(n->Nom, k);
    }
    case snChamp: {
        const auto* c = static_cast<const TxExprChamp*>(e);
        TxCle tampon;
        const TxCle& k = CleDe(c->ClePrefixe, c->Prefixe, tampon);
        // The field's name is itself computed at run time and trimmed before the lookup.
        if (c->ChampCalcule)
            return ValeurChamp(c->Prefixe, k, Rogner(Evaluer(c->ChampCalcule.get()).EnTexte()), e->Ligne());
        return ValeurChamp(c->Prefixe, k, c->Champ, e->Ligne());
    }
    case snUnaire: {
        const auto* u = static_cast<const TxExprUnaire*>(e);
        if (u->Operateur == opNon)
            return TxValeur::DeBooleen(!Evaluer(u->Operande.get()).EnBooleen());
        if (u->Operateur == opNegation)
            return TxValeur::DeNombre(-EvaluerNombre(u->Operande.get()));
        throw ExReport(QStringLiteral("Opérateur unaire non pris en charge"), e->Ligne());
    }
    case snBinaire:
        return EvaluerBinaire(static_cast<const TxExprBinaire*>(e));
    case snAppel:
        return EvaluerAppel(static_cast<const TxExprAppel*>(e));
    case snSi: {
        const auto* si = static_cast<const TxExprSi*>(e);
        // Only the chosen branch is evaluated: the other may divide by zero or call a function
        // without effect on the run.
        return Evaluer(EvaluerCondition(si->Condition.get()) ? si->SiVrai.get() : si->SiFaux.get());
    }
    default:
        throw ExReport(QStringLiteral("Expression non prise en charge : ") + QLatin1String(NomDeNoeud(e->Sorte())),
                       e->Ligne());
    }
}

namespace {

// Relies on the enumeration listing the arithmetic operators first, up to opPuissance. An operator
// added among them must also be handled in Arithmetique.
bool EstArithmetique(TxOperateur op) { return op <= opPuissance; }

// Out of line: the messages stay out of the arithmetic, inlined where it runs.
[[noreturn]] void RefuserCalcul(TxOperateur op, int32_t ligne)
{
    if (op == opDivise)
        throw ExReport(QStringLiteral("Division par zéro"), ligne);
    if (op == opPourcent)
        throw ExReport(QStringLiteral("Modulo par zéro"), ligne);
    throw ExReport(QStringLiteral("Opérateur non pris en charge"), ligne);
}

} // namespace

Q_ALWAYS_INLINE double TxExecution::Arithmetique(TxOperateur op, double x, double y, int32_t ligne) const
{
    switch (op) {
    case opPlus:
        return x + y;
    case opMoins:
        return x - y;
    case opFois:
        return x * y;
    case opDivise:
        if (y == 0)
            RefuserCalcul(op, ligne);
        return x / y;
    case opPourcent:
        if (y == 0)
            RefuserCalcul(op, ligne);
        // The remainder takes the sign of x and may have decimals: -7 by 3 gives -7 - 3 * -2 = -1,
        // and 5.5 by 2 gives 1.5.
        return x - y * std::trunc(x / y);
    case opPuissance:
        return std::pow(x, y);
    default:
        RefuserCalcul(op, ligne);
    }
}

// A variable's number, read where it is kept without a copy of its value.
double TxExecution::NombreDeNom(const TxExprNom* n)
{
    FLigneCourante = n->Ligne();
    TxCle tampon;
    const TxCle& k = CleDe(n->Cle, n->Nom, tampon);
    // The same first two steps as ValeurNom, and the same check of marks, so both must change
    // together. Any other name is left to ValeurNom.
    auto v = FVariables->constFind(k);
    const bool global = v == FVariables->cend();
    if (global) {
        v = FGlobales.constFind(k);
        if (v == FGlobales.cend())
            return ValeurNom(n->Nom, k).EnNombre();
    }
    // v stays valid across the check, which touches the count and the cause but not the variables.
    VerifierVideLu(n->Nom, k, *v, global, false);
    return v->Sorte == svNombre ? v->Nombre : v->EnNombre();
}

// The number an operand gives to arithmetic, without building the values of
// arithmetic below it: they are numbers anyway.
double TxExecution::EvaluerNombre(const TxExpr* e)
{
    if (!e)
        return 0;
    const TxSorteNoeud sorte = e->Sorte();
    if (sorte == snConstante) {
        const TxValeur& v = static_cast<const TxExprConstante*>(e)->Valeur;
        return v.Sorte == svNombre ? v.Nombre : v.EnNombre();
    }
    if (sorte == snBinaire) {
        const auto* b = static_cast<const TxExprBinaire*>(e);
        if (EstArithmetique(b->Operateur)) {
            // Left before right, in two statements, so that errors, function calls and the first
            // cause come in the order of the script.
            const double x = EvaluerNombre(b->Gauche.get());
            const double y = EvaluerNombre(b->Droite.get());
            return Arithmetique(b->Operateur, x, y, e->Ligne());
        }
    } else if (sorte == snNom) {
        // A name in brackets follows another order of search and so goes through Evaluer.
        if (!static_cast<const TxExprNom*>(e)->Crochets)
            return NombreDeNom(static_cast<const TxExprNom*>(e));
    } else if (sorte == snUnaire) {
        if (static_cast<const TxExprUnaire*>(e)->Operateur == opNegation)
            return -EvaluerNombre(static_cast<const TxExprUnaire*>(e)->Operande.get());
    }
    return Evaluer(e).EnNombre();
}

TxValeur TxExecution::EvaluerBinaire(const TxExprBinaire* b)
{
    const int32_t ligne = b->Ligne();
    switch (b->Operateur) {
    // The right side is evaluated only if the left has not settled the answer, so a test on the
    // left can protect a division or a call on the right. The result is a boolean, not the
    // operand.
    case opEt:
        if (!Evaluer(b->Gauche.get()).EnBooleen())
            return TxValeur::DeBooleen(false);
        return TxValeur::DeBooleen(Evaluer(b->Droite.get()).EnBooleen());
    case opOu:
        if (Evaluer(b->Gauche.get()).EnBooleen())
            return TxValeur::DeBooleen(true);
        return TxValeur::DeBooleen(Evaluer(b->Droite.get()).EnBooleen());
    case opPlus:
    case opMoins:
    case opFois:
    case opDivise:
    case opPourcent:
    case opPuissance: {
        const double x = EvaluerNombre(b->Gauche.get());
        const double y = EvaluerNombre(b->Droite.get());
        return TxValeur::DeNombre(Arithmetique(b->Operateur, x, y, ligne));
    }
    default:
        break;
    }
    // The buffers stand outside the switch because g and d may refer to them until the result is
    // built.
    TxValeur tg, td;
    const TxValeur& g = Operande(b->Gauche.get(), tg);
    const TxValeur& d = Operande(b->Droite.get(), td);
    switch (b->Operateur) {
    case opConcat:
        return TxValeur::DeTexte(g.EnTexte() + d.EnTexte());
    case opEgal:
        return TxValeur::DeBooleen(ValeursEgales(g, d));
    case opDifferent:
        return TxValeur::DeBooleen(!ValeursEgales(g, d));
    case opInferieur:
        return TxValeur::DeBooleen(ComparerValeursScript(g, d, ligne) < 0);
    case opSuperieur:
        return TxValeur::DeBooleen(ComparerValeursScript(g, d, ligne) > 0);
    case opInferieurEgal:
        return TxValeur::DeBooleen(ComparerValeursScript(g, d, ligne) <= 0);
    case opSuperieurEgal:
        return TxValeur::DeBooleen(ComparerValeursScript(g, d, ligne) >= 0);
    // Both sides are lowered, so this operator ignores case, while equality between texts does
    // not.
    case opComme:
        return TxValeur::DeBooleen(TexteCorrespond(g.EnTexte().toLower(), d.EnTexte().toLower()));
    default:
        throw ExReport(QStringLiteral("Opérateur non pris en charge"), ligne);
    }
}

} // namespace zov::report
