// What the layout asks back while it places blocks: the text of each zone,
// with its references in brackets and the source's default formats; formula
// zones, small scripts with private variables; the statistics of field
// zones; the pictures of image fields; and the end evaluator that puts the
// open lists back on the rows of the moment a pair was printed.
#include "report/language/Execution.h"

#include "report/language/Fonctions.h"

#include <algorithm>

namespace zov::report {

namespace {

// No formula zone is evaluated deeper than this inside another: a formula
// that prints the block holding it must end in an error, not overflow the stack.
constexpr int32_t ZonesImbriqueesMaximum = 16;

// The error of that depth: it already names the formula, so the formulas it
// crosses on its way out do not wrap it again.
class ExZonesImbriquees : public ExReport {
public:
    using ExReport::ExReport;
};

// Writers and readers of FStatistiques build their key here, so a statistic finds the values of a
// field only under the same prefix and field pair; a field printed without its prefix feeds a
// separate accumulator.
QString CleStatistique(const QString& prefixe, const QString& champ)
{
    return CleNom(prefixe) + u'.' + CleNom(champ);
}

} // namespace

// ---------------------------------------------------------------- zones

QString TxExecution::EvaluerZone(const TxZone& zone)
{
    switch (zone.Sorte) {
    case szTexte:
        return zone.Texte.contains(u'[') ? RemplacerReferences(zone.Texte) : zone.Texte;
    case szChamp:
        return TexteChamp(zone);
    case szFormule:
        return TexteFormule(zone);
    case szImage:
        // The text of an image zone is whatever the rendered document answers when given the
        // bytes; a picture that does not come from a field gives an empty text.
        return zone.ImageDeChamp() ? ValeurImage(zone) : QString();
    case szCodeBarre: {
        // A bar code takes the bare text of its value: neither the zone's format nor the source's
        // default is applied, since a grouping space or a decimal comma would change what gets
        // encoded. The value enters no statistic either.
        if (!zone.Prefixe.isEmpty())
            return ValeurChamp(zone.Prefixe, zone.Champ, 0).EnTexte();
        bool donnee = false;
        return ValeurNomCrochets(zone.Champ, CleDeNom(zone.Champ), donnee).EnTexte();
    }
    case szLigne:
    case szCadre:
        break;
    }
    return {};
}

// Ordinary field zones print a value and feed its accumulator; statistic zones print what earlier
// zones have fed. A statistic therefore depends on the order in which the zones are evaluated.
QString TxExecution::TexteChamp(const TxZone& zone)
{
    TxValeur v;
    // Stays true for a prefixed field and for a statistic, which then get the source's default
    // format. ValeurNomCrochets may clear it, and the value is written plainly.
    bool donnee = true;
    if (zone.Statistique != stAucune) {
        v = TxValeur::DeNombre(LireStatistique(zone.Prefixe, zone.Champ, zone.Statistique));
    } else {
        if (!zone.Prefixe.isEmpty())
            v = ValeurChamp(zone.Prefixe, zone.Champ, 0);
        else
            v = ValeurNomCrochets(zone.Champ, CleDeNom(zone.Champ), donnee);
        // The raw value is counted before formatting, so decimals hidden in print still reach the
        // totals.
        Accumuler(zone.Prefixe, zone.Champ, v);
    }
    if (!zone.Format.isEmpty())
        return FormaterValeur(v, zone.Format);
    return donnee ? FormaterParDefaut(v) : v.EnTexte();
}

QString TxExecution::TexteFormule(const TxZone& zone)
{
    // Parsing must have happened before the zone is evaluated; nothing here parses the text on
    // demand.
    if (!zone.FormuleAnalysee)
        throw ExReport(QStringLiteral("Zone de formule non analysée : ") + zone.Formule);
    // The test comes before the increment: with 16 formulas already open, the seventeenth is
    // refused.
    if (FZonesImbriquees >= ZonesImbriqueesMaximum)
        throw ExZonesImbriquees(QStringLiteral("Formule « %1 » : plus de %2 zones de formule évaluées l'une dans "
                                               "l'autre ; la formule imprime-t-elle le bloc qui la contient ?")
                                    .arg(PremiereLigne(zone.Formule))
                                    .arg(ZonesImbriqueesMaximum));
    TxRestaure<int32_t> profondeur(FZonesImbriquees, FZonesImbriquees + 1);
    TxRestaure<QString> formule(FFormuleCourante, zone.Formule);
    TxValeur v;
    try {
        v = EvaluerFormule(zone.FormuleAnalysee.get());
    } catch (const ExZonesImbriquees&) {
        // This handler has to stand before the one for ExReport, its base class, or every open
        // formula would add its own prefix to the message.
        throw;
    } catch (const ExReport& e) {
        throw ExReport(QStringLiteral("Formule « %1 » : %2").arg(PremiereLigne(zone.Formule), e.Message()));
    }
    if (!zone.Format.isEmpty())
        return FormaterValeur(v, zone.Format);
    // Without a format of its own a formula prints plain text; the source's default formats serve
    // fields, not formulas.
    return v.EnTexte();
}

TxValeur TxExecution::EvaluerFormule(const TxScript* formule)
{
    if (!formule)
        return TxValeur::Vide();
    // Fresh containers for each evaluation: the formula neither sees nor changes the variables and
    // arrays of the script that was running.
    TxVariables variables;
    TxTableaux tableaux;
    TxRestaure<TxVariables*> v(FVariables, &variables);
    TxRestaure<TxTableaux*> t(FTableaux, &tableaux);
    TxRestaure<TxValeur> resultat(FDernierResultat, TxValeur::Vide());
    TxRestaure<bool> arret(FArret, false);
    TxRestaure<bool> dans(FDansFormule, true);
    ExecuterBloc(formule->Instructions);
    // The returned copy is built before the guards above are destroyed, so the caller gets the
    // formula's result and not the previous one put back into FDernierResultat.
    return FDernierResultat;
}

// ---------------------------------------------------------------- references

QString TxExecution::RemplacerReferences(const QString& texte)
{
    // One pass from left to right. In "a [[b] [c]" the doubled bracket gives a literal "[", "b] "
    // is copied as it stands, and only "[c]" is looked up.
    QString r;
    r.reserve(texte.size());
    const qsizetype n = texte.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = texte[i];
        if (c != u'[') {
            r += c;
            ++i;
            continue;
        }
        if (i + 1 < n && texte[i + 1] == u'[') {
            r += u'[';
            i += 2;
            continue;
        }
        // Depth counting lets a reference hold brackets of its own: "[Ventes.[Prix]]" ends at the
        // second closing bracket and yields "Ventes.[Prix]".
        qsizetype profondeur = 1, j = i + 1;
        for (; j < n; ++j) {
            if (texte[j] == u'[')
                ++profondeur;
            else if (texte[j] == u']' && --profondeur == 0)
                break;
        }
        // A bracket that is never closed is no reference: the rest of the text is copied, bracket
        // included.
        if (j >= n) {
            r += QStringView(texte).mid(i);
            break;
        }
        // The value goes straight to the output and is not scanned again, so brackets inside data
        // are printed and not evaluated.
        r += TexteDeReference(Rogner(texte.mid(i + 1, j - i - 1)));
        i = j + 1;
    }
    return r;
}

QString TxExecution::TexteDeReference(const QString& reference)
{
    // A reference whose only dot is its first or last character is not split into list and field.
    const qsizetype point = reference.indexOf(u'.', 1);
    if (point > 0 && point < reference.size() - 1) {
        const qsizetype premier = reference.indexOf(u'.');
        const QString a = Rogner(reference.left(premier));
        QString b = Rogner(reference.mid(premier + 1));
        if (b.size() > 1 && b.startsWith(u'[') && b.endsWith(u']'))
            b = Rogner(b.mid(1, b.size() - 2));
        const TxCle cle = CleDeNom(a);
        // When the part before the dot names no list, the whole reference, dot included, is tried
        // below as a single name.
        if (ListeNommee(a, cle))
            return FormaterParDefaut(ValeurChamp(a, cle, b, 0));
    }
    bool donnee = false;
    return ValeurNomCrochets(reference, CleDeNom(reference), donnee).EnTexte();
}

// Numbers ask the source for its "nombre" format, dates and texts that read as dates for its
// "date" format. Without a source, or when it has no such format, the plain text is returned.
QString TxExecution::FormaterParDefaut(const TxValeur& valeur)
{
    if (FSource) {
        QString format;
        DateHeure d;
        if (valeur.Sorte == svNombre)
            format = FSource->FormatParDefaut(QStringLiteral("nombre"));
        else if (valeur.Sorte == svDate || (valeur.Sorte == svTexte && TexteEnDate(valeur.Texte, d)))
            format = FSource->FormatParDefaut(QStringLiteral("date"));
        if (!format.isEmpty())
            return FormaterValeur(valeur, format);
    }
    return valeur.EnTexte();
}

// ---------------------------------------------------------------- statistics

void TxExecution::Accumuler(const QString& prefixe, const QString& champ, const TxValeur& valeur)
{
    // A space test only measures: the print that follows counts.
    if (FEssaisEspace > 0)
        return;
    double x = 0;
    // Whatever NombreDeValeur answers, the value is counted in Nombre and so weighs on the
    // average.
    NombreDeValeur(valeur, x);
    TxAccumulateur& a = FStatistiques[CleStatistique(prefixe, champ)];
    a.Somme += x;
    a.Cumul += x;
    // The first value sets both bounds; starting from 0 would give a minimum of 0 for 5 and 8.
    // Nombre returns to 0 when the sum is read, so the next group starts its bounds afresh.
    if (a.Nombre == 0) {
        a.Minimum = x;
        a.Maximum = x;
    } else {
        a.Minimum = std::min(a.Minimum, x);
        a.Maximum = std::max(a.Maximum, x);
    }
    ++a.Nombre;
}

// Reading a sum closes the group. After 10 and 20, stSomme returns 30 and clears everything but
// Cumul, so an average read next gives 0, while read before the sum it gives 15.
double TxExecution::LireStatistique(const QString& prefixe, const QString& champ, TxStatistique sorte)
{
    const QString cle = CleStatistique(prefixe, champ);
    const auto it = FStatistiques.find(cle);
    // Copied before the reset below, which would otherwise wipe the sum about to be returned.
    const TxAccumulateur a = it == FStatistiques.end() ? TxAccumulateur() : *it;
    switch (sorte) {
    case stSomme:
        if (it != FStatistiques.end()) {
            it->Somme = 0;
            it->Nombre = 0;
            it->Minimum = 0;
            it->Maximum = 0;
        }
        return a.Somme;
    case stCumul:
        return a.Cumul;
    case stNombre:
        return a.Nombre;
    case stMoyenne:
        return a.Nombre == 0 ? 0 : a.Somme / a.Nombre;
    case stMinimum:
        return a.Minimum;
    case stMaximum:
        return a.Maximum;
    case stAucune:
        break;
    }
    return 0;
}

// Looks without resetting, unlike LireStatistique; an unknown pair gives a default accumulator and
// creates no entry.
TxAccumulateur TxExecution::Accumulateur(const QString& prefixe, const QString& champ) const
{
    return FStatistiques.value(CleStatistique(prefixe, champ));
}

// ---------------------------------------------------------------- images

namespace {

QByteArray OctetsDe(const PxListe& liste, const QString& champ)
{
    if (!liste || !liste->ChampExiste(champ))
        return {};
    IxListeOctets* o = liste->EnListeOctets();
    return o ? o->Octets(champ) : QByteArray();
}

} // namespace

// Lookup goes from strict to loose: the given prefix, then a list name before the first dot, then
// the roots of the source. Only an unknown explicit prefix is an error; other misses give empty
// bytes.
QByteArray TxExecution::OctetsImage(const QString& prefixe, const QString& champ)
{
    if (!prefixe.isEmpty()) {
        const PxListe l = ListeNommee(prefixe);
        if (!l)
            throw ExReport(QStringLiteral("Liste ou table inconnue : %1 (pour l'image %1.%2)").arg(prefixe, champ));
        return OctetsDe(l, champ);
    }
    const qsizetype point = champ.indexOf(u'.', 1);
    if (point > 0 && point < champ.size() - 1) {
        const qsizetype premier = champ.indexOf(u'.');
        if (const PxListe l = ListeNommee(Rogner(champ.left(premier))))
            return OctetsDe(l, Rogner(champ.mid(premier + 1)));
    }
    if (!FSource)
        return {};
    const QStringList racines = FSource->Racines();
    // Field names are tried in all the roots before any display name, so a display name in the
    // first root cannot hide a real field of a later one.
    for (const QString& r : racines) {
        const PxListe l = FSource->Racine(r);
        if (l && l->ChampExiste(champ))
            return OctetsDe(l, champ);
    }
    for (const QString& r : racines) {
        const PxListe l = FSource->Racine(r);
        if (!l)
            continue;
        for (const QString& c : l->Champs())
            if (MemeTexteSansAccents(FSource->NomEnClair(r, c), champ))
                return OctetsDe(l, c);
    }
    return {};
}

QString TxExecution::ValeurImage(const TxZone& zone)
{
    const QByteArray octets = OctetsImage(zone.Prefixe, zone.Champ);
    if (octets.isEmpty() || !FPage)
        return {};
    TxDocumentRendu* d = FPage->Document();
    return d ? d->AjouterImage(octets) : QString();
}

// ---------------------------------------------------------------- end evaluator

TxEvaluationZone TxExecution::EvaluateurDeFin()
{
    // Bookmarks are taken now, while the rows are still current. The returned function holds its
    // own copy of them but only a pointer to this object, so it must be called while this object
    // lives.
    QVector<TxSignetListe> signets;
    for (const TxCle& k : FOrdreListes) {
        const PxListe l = FListes.value(k);
        if (!l)
            continue;
        TxSignetListe s;
        s.Cle = k;
        s.Liste = l;
        s.Signet = l->Signet();
        if (const auto o = FOrigines.constFind(k); o != FOrigines.cend()) {
            s.Origine = true;
            s.Filtre = o->Filtre;
            s.Base = o->Base;
            s.Source = o->Source;
        } else if (const auto a = FBasesAlias.constFind(k); a != FBasesAlias.cend()) {
            s.Alias = true;
            s.Base = a->Base;
            s.Source = a->Source;
        }
        signets.append(s);
    }
    return [this, signets](const TxZone& zone) { return EvaluerAvecSignets(zone, signets); };
}

// Lists, row positions, origins and aliases are swapped for the duration of one zone and put back
// on return as on error. Statistics are not part of the swap: they are those of the moment of the
// call.
QString TxExecution::EvaluerAvecSignets(const TxZone& zone, const QVector<TxSignetListe>& signets)
{
    // The flags tell a missing entry from one holding a default value; restoring removes the first
    // and rewrites the second.
    struct TxAvant {
        bool Liste = false;
        PxListe Enregistree;
        int32_t Signet = -1;
        bool Origine = false;
        TxOrigineListe AncienneOrigine;
        bool Alias = false;
        TxOrigineListe AncienAlias;
    };
    QVector<TxAvant> avant;
    avant.reserve(signets.size());
    const auto remettre = [&] {
        // Undone in reverse because one list may stand under two keys. At row 7, the first key
        // saves 7 and moves to 3, the second saves 3; going backwards, 7 is set last.
        for (qsizetype i = avant.size() - 1; i >= 0; --i) {
            const TxSignetListe& s = signets[i];
            const TxAvant& a = avant[i];
            s.Liste->AllerAuSignet(a.Signet);
            if (a.Origine)
                FOrigines.insert(s.Cle, a.AncienneOrigine);
            else
                FOrigines.remove(s.Cle);
            if (a.Alias)
                FBasesAlias.insert(s.Cle, a.AncienAlias);
            else
                FBasesAlias.remove(s.Cle);
            if (a.Liste)
                FListes.insert(s.Cle, a.Enregistree);
            else
                FListes.remove(s.Cle);
        }
    };
    try {
        for (const TxSignetListe& s : signets) {
            TxAvant a;
            const auto l = FListes.constFind(s.Cle);
            a.Liste = l != FListes.cend();
            if (a.Liste)
                a.Enregistree = *l;
            a.Signet = s.Liste->Signet();
            const auto o = FOrigines.constFind(s.Cle);
            a.Origine = o != FOrigines.cend();
            if (a.Origine)
                a.AncienneOrigine = *o;
            const auto b = FBasesAlias.constFind(s.Cle);
            a.Alias = b != FBasesAlias.cend();
            if (a.Alias)
                a.AncienAlias = *b;
            // Recorded before the first change, so a failure in the steps below also undoes this
            // entry.
            avant.append(a);

            FListes.insert(s.Cle, s.Liste);
            s.Liste->AllerAuSignet(s.Signet);
            if (s.Origine) {
                // Starts from the current origin, so members other than the three replaced keep
                // their present values.
                TxOrigineListe n = a.AncienneOrigine;
                n.Filtre = s.Filtre;
                n.Base = s.Base;
                n.Source = s.Source;
                FOrigines.insert(s.Cle, n);
            } else {
                FOrigines.remove(s.Cle);
            }
            if (s.Alias) {
                TxOrigineListe n;
                n.Base = s.Base;
                n.Source = s.Source;
                FBasesAlias.insert(s.Cle, n);
            } else {
                FBasesAlias.remove(s.Cle);
            }
        }
        QString texte = EvaluerZone(zone);
        remettre();
        return texte;
    } catch (...) {
        remettre();
        throw;
    }
}

} // namespace zov::report
