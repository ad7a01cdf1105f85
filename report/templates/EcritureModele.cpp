// Canonical writing: a fixed order of lines and options and one number form,
// so that the text depends on the model alone. Every condition that decides
// whether a value is written compares the value as it will be written: a
// size of 10.0004 under a default of 10 writes as 10, so it is not written,
// and the text read back writes the same again.
#include "report/templates/EcritureModele.h"
#include "report/templates/EmpreintesModeles.h"

#include "platform/rtl/FichiersPartages.h"
#include "report/templates/Modele.h"

#include <algorithm>
#include <cmath>

namespace zov::report {

namespace {

// "0.###" with a full stop, whatever the machine's settings.
QString Mesure(double v)
{
    // Whole numbers, most measures, skip the decimal conversion.
    if (v == std::floor(v) && std::abs(v) < 1e15)
        return QString::number(qint64(v));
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

// Whether the reader takes the text as one word, as it stands.
bool UnMot(const QString& w)
{
    if (w.isEmpty() || w[0] == u'"')
        return false;
    for (qsizetype i = 0; i < w.size();) {
        const QChar c = w[i];
        if (c.isSpace() || c == u';' || c == u'\r' || c == u'\n')
            return false;
        if (c == u'[') {
            const qsizetype fin = w.indexOf(u']', i + 1);
            if (fin < 0 || w.mid(i, fin - i).contains(u'\r') || w.mid(i, fin - i).contains(u'\n'))
                return false;
            i = fin + 1;
        } else {
            ++i;
        }
    }
    return true;
}

// The list and field the reader finds in a reference word; false when it
// refuses the word.
bool Decomposer(const QString& t, QString& liste, QString& champ)
{
    QString partie;
    if (t.startsWith(u'[')) {
        const qsizetype fin = t.indexOf(u']');
        if (fin == t.size() - 1) {
            liste.clear();
            champ = t.mid(1, t.size() - 2);
            return true;
        }
        liste = t.mid(1, fin - 1);
        if (t.mid(fin + 1, 1) != QStringLiteral("."))
            return false;
        partie = t.mid(fin + 2);
    } else {
        const qsizetype point = t.indexOf(u'.');
        if (point < 0) {
            liste.clear();
            champ = t;
            return true;
        }
        liste = t.left(point);
        partie = t.mid(point + 1);
    }
    if (liste.isEmpty() || partie.isEmpty())
        return false;
    champ = partie.size() >= 2 && partie.startsWith(u'[') && partie.endsWith(u']') ? partie.mid(1, partie.size() - 2) : partie;
    return true;
}

// The canonical form first; when the reader would not give the same list
// and field back from it (a "]" inside brackets, a picture-like ending on an
// image zone), the other bracketings in a fixed order.
QString Reference(const TxZone& z)
{
    const bool image = z.Sorte == szImage;
    const auto forme = [&](bool crochetsListe, bool crochetsChamp) {
        const QString champ = crochetsChamp ? u'[' + z.Champ + u']' : z.Champ;
        if (z.Prefixe.isEmpty())
            return champ;
        return (crochetsListe ? u'[' + z.Prefixe + u']' : z.Prefixe) + u'.' + champ;
    };
    const bool listeC = !Simple(z.Prefixe), champC = z.Crochets || !Simple(z.Champ);
    const QString canonique = forme(listeC, champC);
    const auto relue = [&](const QString& w) {
        static const char* const Extensions[] = {".png", ".jpg", ".jpeg", ".bmp"};
        if (image)
            for (const char* e : Extensions)
                if (w.endsWith(QLatin1String(e), Qt::CaseInsensitive))
                    return false;
        QString liste, champ;
        return UnMot(w) && Decomposer(w, liste, champ) && liste == z.Prefixe && champ == z.Champ;
    };
    for (const QString& w : {canonique, forme(listeC, !champC), forme(!listeC, champC), forme(!listeC, !champC)})
        if (relue(w))
            return w;
    return canonique;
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

// A body and its terminator. A body that ends with a CR followed by a lone
// LF would read back as one CR LF, losing the CR: there the terminator is
// CR LF, and the CR stays the body's own.
QString Corps(const QString& corps, const QString& fin)
{
    if (corps.endsWith(u'\r') && fin == QStringLiteral("\n"))
        return corps + QStringLiteral("\r\n");
    return corps + fin;
}

const char* const Sortes[] = {"texte", "champ", "formule", "ligne", "cadre", "image", "codebarre"};

QString LigneZone(const QString& police, double taille, const TxZone& z)
{
    const TxSorteZone s = z.Sorte;
    const auto parmi = [s](std::initializer_list<TxSorteZone> sortes) { return std::find(sortes.begin(), sortes.end(), s) != sortes.end(); };
    const bool style = parmi({szTexte, szChamp, szFormule, szCodeBarre});
    const bool donnee = parmi({szChamp, szFormule});

    QString t;
    t.reserve(128);
    t += QStringLiteral("  ");
    t += QString::fromLatin1(Sortes[s]).leftJustified(9);
    const double mesures[4] = {z.X, z.Y, s == szLigne ? z.X2 : z.Largeur, s == szLigne ? z.Y2 : z.Hauteur};
    for (double v : mesures) {
        t += u' ';
        t += Mesure(v).rightJustified(6);
    }

    switch (s) {
    case szTexte:
        t += u' ' + Cite(z.Texte);
        break;
    case szChamp:
    case szCodeBarre:
        t += u' ' + Reference(z);
        break;
    case szImage:
        t += u' ' + (z.ImageDeChamp() ? Reference(z) : Cite(z.Fichier));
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
        if (!MemePolice(z.Style.Police, police))
            o << QStringLiteral("police ") + Nom(z.Style.Police);
        if (Mesure(z.Style.Taille) != Mesure(taille))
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
    if ((style || parmi({szLigne, szCadre})) && ((uint32_t(z.Style.Encre) ^ uint32_t(TxStyle::ParDefaut().Encre)) & 0xFFFFFFu) != 0)
        o << QStringLiteral("encre ") + Couleur(z.Style.Encre);
    if ((style || s == szCadre) && z.Style.Fond != TxStyle::ParDefaut().Fond)
        o << QStringLiteral("fond ") + Couleur(z.Style.Fond);
    static const QString EpaisseurParDefaut = Mesure(0.3);
    if (parmi({szLigne, szCadre}) && Mesure(z.Epaisseur) != EpaisseurParDefaut)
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
    for (const QString& x : o) {
        t += u' ';
        t += x;
    }
    return t;
}

} // namespace

QString TexteModele(const TxModele& m)
{
    const QString fin = m.Script.contains(QStringLiteral("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString t;
    qsizetype zones = 0;
    for (const auto& b : m.Blocs)
        zones += qsizetype(b->Zones.size()) + 4;
    t.reserve(zones * 80 + m.Script.size() + 512);
    const auto ligne = [&](const QString& l) {
        t += l;
        t += fin;
    };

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
            ligne(LigneZone(m.PoliceParDefaut, m.TailleParDefaut, *z));
            if (z->Sorte == szFormule) {
                t += Corps(z->Formule, fin);
                ligne(QStringLiteral("  fin"));
            }
        }
        ligne(QStringLiteral("fin"));
    }

    ligne(QString());
    ligne(QStringLiteral("script"));
    t += Corps(m.Script, fin);
    ligne(QStringLiteral("fin"));
    return t;
}

QString TexteZoneModele(const TxZone& zone, const QString& police, double taille)
{
    QString t = LigneZone(police, taille, zone) + u'\n';
    if (zone.Sorte == szFormule)
        t += Corps(zone.Formule, QStringLiteral("\n")) + QStringLiteral("  fin\n");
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
    EcrireAvecEmpreinte(fichier, octets, [&] {
        // The templates' folder is the group's: never written through a link.
        QString raison;
        if (!EcrireFichierPartage(fichier, octets, raison))
            throw ExReport(QStringLiteral("Impossible d'enregistrer le modèle %1 : %2").arg(fichier, raison));
    });
}

} // namespace zov::report
