// Canonical writing: a fixed order of lines and options and one number form,
// so that the text depends on the model alone. Every condition that decides
// whether a value is written compares the value as it will be written: a
// size of 10.0004 under a default of 10 writes as 10, so it is not written,
// and the text read back writes the same again.
#include "report/templates/EcritureModele.h"

#include "report/templates/Modele.h"

#include <QSaveFile>

#include <algorithm>

namespace zov::report {

namespace {

// "0.###" with a full stop, whatever the machine's settings.
QString Mesure(double v)
{
    QString t = QString::number(v, 'f', 3);
    if (t.contains(u'.')) {
        while (t.endsWith(u'0'))
            t.chop(1);
        if (t.endsWith(u'.'))
            t.chop(1);
    }
    if (t == QStringLiteral("-0"))
        t = QStringLiteral("0");
    return t;
}

QString Cite(const QString& texte)
{
    QString t = texte;
    t.replace(u'"', QStringLiteral("\"\""));
    return u'"' + t + u'"';
}

bool Simple(const QString& t)
{
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (!c.isLetter() && !c.isDigit() && c != u'_')
            return false;
    return true;
}

QString Nom(const QString& t) { return Simple(t) ? t : Cite(t); }

QString Couleur(int32_t c) { return QStringLiteral("%1").arg(uint32_t(c) & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper(); }

QString PartieChamp(const QString& t, bool crochets) { return crochets || !Simple(t) ? u'[' + t + u']' : t; }

QString Reference(const TxZone& z, bool crochets)
{
    if (z.Prefixe.isEmpty())
        return PartieChamp(z.Champ, z.Crochets || crochets);
    return PartieChamp(z.Prefixe, false) + u'.' + PartieChamp(z.Champ, z.Crochets || crochets);
}

// The reader refuses an unquoted operand ending like a picture file: such a
// field reference gets its brackets.
QString ReferenceImage(const TxZone& z)
{
    const QString r = Reference(z, false);
    static const char* const Extensions[] = {".png", ".jpg", ".jpeg", ".bmp"};
    for (const char* e : Extensions)
        if (r.endsWith(QLatin1String(e), Qt::CaseInsensitive))
            return Reference(z, true);
    return r;
}

QString Page(const TxModele& m)
{
    static const struct {
        double L, H;
        const char* Texte;
    } Formats[] = {
        {210, 297, "A4 portrait"},       {297, 210, "A4 paysage"},          {148, 210, "A5 portrait"},
        {210, 148, "A5 paysage"},        {215.9, 279.4, "Letter portrait"}, {279.4, 215.9, "Letter paysage"},
    };
    const QString l = Mesure(m.LargeurPage), h = Mesure(m.HauteurPage);
    for (const auto& f : Formats)
        if (l == Mesure(f.L) && h == Mesure(f.H))
            return QString::fromLatin1(f.Texte);
    return QStringLiteral("largeur ") + l + QStringLiteral(" hauteur ") + h;
}

// Case of A to Z only: the font names the reader would give back the same.
bool MemePolice(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x >= u'a' && x <= u'z')
            x = char16_t(x - 32);
        if (y >= u'a' && y <= u'z')
            y = char16_t(y - 32);
        if (x != y)
            return false;
    }
    return true;
}

const char* const Sortes[] = {"texte", "champ", "formule", "ligne", "cadre", "image", "codebarre"};

QString LigneZone(const TxModele& m, const TxZone& z)
{
    const TxSorteZone s = z.Sorte;
    const auto parmi = [s](std::initializer_list<TxSorteZone> sortes) { return std::find(sortes.begin(), sortes.end(), s) != sortes.end(); };
    const bool style = parmi({szTexte, szChamp, szFormule, szCodeBarre});
    const bool donnee = parmi({szChamp, szFormule});

    QString t = QStringLiteral("  ") + QString::fromLatin1(Sortes[s]).leftJustified(9);
    const double mesures[4] = {z.X, z.Y, s == szLigne ? z.X2 : z.Largeur, s == szLigne ? z.Y2 : z.Hauteur};
    for (double v : mesures)
        t += u' ' + Mesure(v).rightJustified(6);

    switch (s) {
    case szTexte:
        t += u' ' + Cite(z.Texte);
        break;
    case szChamp:
    case szCodeBarre:
        t += u' ' + Reference(z, false);
        break;
    case szImage:
        t += u' ' + (z.ImageDeChamp() ? ReferenceImage(z) : Cite(z.Fichier));
        break;
    default:
        break;
    }

    QStringList o;
    if (s == szCodeBarre && !z.TypeCodeBarre.isEmpty())
        o << QStringLiteral("type ") + Nom(z.TypeCodeBarre);
    if (donnee && !z.Format.isEmpty())
        o << QStringLiteral("format ") + Cite(z.Format);
    if (donnee && z.Statistique != stAucune) {
        static const char* const Stats[] = {"", "somme", "cumul", "nombre", "moyenne", "minimum", "maximum"};
        o << QStringLiteral("stat ") + QString::fromLatin1(Stats[z.Statistique]);
    }
    if (donnee && z.Deborde)
        o << QStringLiteral("deborde");
    if (donnee && z.BasDeBloc)
        o << QStringLiteral("basdebloc");
    if (parmi({szTexte, szChamp, szFormule}) && z.Replie)
        o << QStringLiteral("replie");
    if (style) {
        if (!MemePolice(z.Style.Police, m.PoliceParDefaut))
            o << QStringLiteral("police ") + Nom(z.Style.Police);
        if (Mesure(z.Style.Taille) != Mesure(m.TailleParDefaut))
            o << QStringLiteral("taille ") + Mesure(z.Style.Taille);
        if (z.Style.Gras)
            o << QStringLiteral("gras");
        if (z.Style.Italique)
            o << QStringLiteral("italique");
        if (z.Style.Souligne)
            o << QStringLiteral("souligne");
        if (z.Style.Aligne == alCentre)
            o << QStringLiteral("aligne centre");
        else if (z.Style.Aligne == alDroite)
            o << QStringLiteral("aligne droite");
        if (z.Style.AligneV == avMilieu)
            o << QStringLiteral("vertical milieu");
        else if (z.Style.AligneV == avBas)
            o << QStringLiteral("vertical bas");
    }
    // Colours are written on 24 bits: compared on 24 bits.
    if ((style || parmi({szLigne, szCadre})) && Couleur(z.Style.Encre) != Couleur(TxStyle::ParDefaut().Encre))
        o << QStringLiteral("encre ") + Couleur(z.Style.Encre);
    if ((style || s == szCadre) && z.Style.Fond != TxStyle::ParDefaut().Fond)
        o << QStringLiteral("fond ") + Couleur(z.Style.Fond);
    if (parmi({szLigne, szCadre}) && Mesure(z.Epaisseur) != Mesure(0.3))
        o << QStringLiteral("epaisseur ") + Mesure(z.Epaisseur);
    if (s == szCadre && Mesure(z.Arrondi) != Mesure(0))
        o << QStringLiteral("arrondi ") + Mesure(z.Arrondi);
    if (parmi({szLigne, szCadre}) && z.DoubleTrait)
        o << QStringLiteral("double");
    if (s == szCadre && !z.Ouvert.EstVide()) {
        QString ouvert = QStringLiteral("ouvert");
        if (z.Ouvert.Contient(bcHaut))
            ouvert += QStringLiteral(" haut");
        if (z.Ouvert.Contient(bcBas))
            ouvert += QStringLiteral(" bas");
        o << ouvert;
    }
    if (s == szCodeBarre && !z.OrientationCodeBarre.isEmpty() && !MemeTexteSansAccents(z.OrientationCodeBarre, QStringLiteral("normal")))
        o << QStringLiteral("orientation ") + SansAccents(z.OrientationCodeBarre);
    if (s == szCodeBarre && z.TexteInclus)
        o << QStringLiteral("texteinclus");
    if (z.Lien > 0)
        o << QStringLiteral("lien ") + QString::number(z.Lien);
    for (const QString& x : o)
        t += u' ' + x;
    return t;
}

} // namespace

QString TexteModele(const TxModele& m)
{
    const QString fin = m.Script.contains(QStringLiteral("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString t;
    const auto ligne = [&](const QString& l) { t += l + fin; };

    if (m.EnTete.isEmpty())
        ligne(QStringLiteral("; Modèle Zov Report"));
    for (const QString& e : m.EnTete) {
        qsizetype i = 0;
        while (i < e.size() && e[i].unicode() <= u' ')
            ++i;
        ligne(i < e.size() && e[i] == u';' ? e : QStringLiteral("; ") + e);
    }

    ligne(QStringLiteral("modele"));
    ligne(QStringLiteral("  type      ") + Nom(m.TypeEdition));
    ligne(QStringLiteral("  numero    ") + QString::number(m.Numero));
    ligne(QStringLiteral("  libelle   ") + Cite(m.Libelle));
    ligne(QStringLiteral("  page      ") + Page(m));
    ligne(QStringLiteral("  marges    ") + Mesure(m.MargeHaut) + u' ' + Mesure(m.MargeDroite) + u' ' + Mesure(m.MargeBas) + u' '
          + Mesure(m.MargeGauche));
    ligne(QStringLiteral("  police    ") + Nom(m.PoliceParDefaut) + u' ' + Mesure(m.TailleParDefaut));
    if (m.Verrouille)
        ligne(QStringLiteral("  verrouille"));
    ligne(QStringLiteral("fin"));

    for (const auto& b : m.Blocs) {
        ligne(QString());
        ligne(QStringLiteral("bloc ") + Nom(b->Nom));
        ligne(QStringLiteral("  hauteur   ") + Mesure(b->Hauteur));
        if (!b->Attributs.EstVide()) {
            QString a = QStringLiteral("  attributs");
            static const struct {
                TxAttributBloc Attribut;
                const char* Texte;
            } Drapeaux[] = {{abNonImprime, " C"}, {abSautAvant, " SAV"}, {abSautApres, " SAP"}, {abBasDePage, " B"}, {abVide, " V"}};
            for (const auto& d : Drapeaux)
                if (b->Attributs.Contient(d.Attribut))
                    a += QString::fromLatin1(d.Texte);
            ligne(a);
        }
        for (const auto& z : b->Zones) {
            ligne(LigneZone(m, *z));
            if (z->Sorte == szFormule) {
                ligne(z->Formule);
                ligne(QStringLiteral("  fin"));
            }
        }
        ligne(QStringLiteral("fin"));
    }

    ligne(QString());
    ligne(QStringLiteral("script"));
    ligne(m.Script);
    ligne(QStringLiteral("fin"));
    return t;
}

void EcrireModele(const TxModele& modele, const QString& fichier)
{
    const QString texte = TexteModele(modele);
    // The format has no escape: a value it cannot carry must not reach the
    // file, where it would read back as something else, or not at all.
    const QString refus = QStringLiteral("Le modèle ne peut pas être enregistré : ");
    QString relu;
    try {
        relu = TexteModele(*LireModeleTexte(texte));
    } catch (const ExReport& e) {
        throw ExReport(refus + QStringLiteral("son texte ne se relit pas (") + e.Message()
                       + QStringLiteral(") ; un texte ne peut pas contenir de saut de ligne, ni une formule ou le script une ligne « fin »"));
    }
    if (relu != texte)
        throw ExReport(refus + QStringLiteral("son texte ne se relit pas à l'identique ; un texte ne peut pas contenir de saut de ligne, "
                                              "ni une formule ou le script une ligne « fin »"));
    const QByteArray octets = texte.toUtf8();
    if (QString::fromUtf8(octets) != texte)
        throw ExReport(refus + QStringLiteral("un de ses textes contient un caractère qui ne s'écrit pas en UTF-8"));
    QSaveFile f(fichier);
    if (!f.open(QIODevice::WriteOnly) || f.write(octets) != octets.size() || !f.commit())
        throw ExReport(QStringLiteral("Impossible d'enregistrer le modèle %1 : %2").arg(fichier, f.errorString()));
}

} // namespace zov::report
