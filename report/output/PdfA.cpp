/*
 * Builds the parts of the file that exist for PDF/A: dates, names and strings in PDF and XMP
 * syntax, the XMP packet, the information dictionary, the output intent and the attached files.
 * The free functions turn options into text or bytes, and the writer's methods place that text in
 * numbered objects. DefinirPdfA stores the options, then PreparerPdfA fills FJoints and FProfil,
 * which the catalogue entries and the object writers read afterwards. Object numbers 3 to 6 are
 * fixed and appear in several strings here, so they have to change together.
 */
#include "report/output/PdfA.h"

#include "platform/rtl/Texte.h"
#include "report/language/Valeur.h"
#include "report/output/Pdf.h"

#include <QFile>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zov::report {

namespace {

// Shared by the XMP packet and the information dictionary, so both name the same producer.
const QString Producteur = QStringLiteral("Zov Report");

// Decides between the literal and the UTF-16 form of a name. The test covers codes 32 to 126, and
// an empty string passes.
bool AsciiImprimable(const QString& s)
{
    for (QChar c : s)
        if (c.unicode() < 32 || c.unicode() > 126)
            return false;
    return true;
}

// The sign is taken apart from the absolute value, so that -90 minutes gives "-01:30" and not a
// minus sign on each half.
QString Decalage(DateHeure date, QLatin1String separateur)
{
    const int32_t d = DecalageUtc(date);
    const int32_t a = std::abs(d);
    return (d < 0 ? QLatin1String("-") : QLatin1String("+")) + QString::number(a / 60).rightJustified(2, u'0')
         + separateur + QString::number(a % 60).rightJustified(2, u'0');
}

} // namespace

int32_t DecalageUtc(DateHeure date)
{
    const QDateTime dt = date.VersDateHeure();
    if (!dt.isValid())
        return 0;
    // Qt gives seconds east of UTC: 3600 becomes 60. The offset is the one in force at that date,
    // so summer and winter dates can differ.
    return int32_t(std::lround(dt.offsetFromUtc() / 60.0));
}

QString DatePdf(DateHeure date)
{
    // PDF puts an apostrophe after the hours and another after the minutes; the second is added
    // here because Decalage only places the separator between them.
    return QStringLiteral("D:") + date.VersDateHeure().toString(QStringLiteral("yyyyMMddHHmmss"))
         + Decalage(date, QLatin1String("'")) + u'\'';
}

QString DateXmp(DateHeure date)
{
    return date.VersDateHeure().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + Decalage(date, QLatin1String(":"));
}

QString NomPdf(const QString& texte)
{
    static const char Hexa[] = "0123456789ABCDEF";
    QString r = QStringLiteral("/");
    for (char o : texte.toUtf8()) {
        const uint8_t b = uint8_t(o);
        // "#" has to be escaped along with the delimiters, since it introduces an escape itself.
        // Bytes outside 33 to 126 are escaped too: a space becomes "#20", and "é", two bytes in
        // UTF-8, becomes "#C3#A9".
        if (b >= 33 && b <= 126 && !QByteArrayView("#()<>[]{}/%").contains(char(b)))
            r += QLatin1Char(char(b));
        else {
            r += QLatin1Char('#');
            r += QLatin1Char(Hexa[b >> 4]);
            r += QLatin1Char(Hexa[b & 0xF]);
        }
    }
    return r;
}

QString EchapperXml(const QString& texte)
{
    QString r = texte;
    // The ampersand goes first. Replaced later, it would also hit the entities just written and
    // turn "&lt;" into "&amp;lt;".
    r.replace(u'&', QLatin1String("&amp;"));
    r.replace(u'<', QLatin1String("&lt;"));
    r.replace(u'>', QLatin1String("&gt;"));
    r.replace(u'"', QLatin1String("&quot;"));
    r.replace(u'\'', QLatin1String("&apos;"));
    return r;
}

// Chooses the form by the same test as CleTriJoint. The two must stay in step, because the name
// tree is searched by the bytes of the strings as written.
QString ChaineNomJoint(const QString& nom)
{
    return AsciiImprimable(nom) ? u'(' + EchapperChaine(nom) + u')' : ChaineHexa(nom);
}

QString CleTriJoint(const QString& nom)
{
    if (AsciiImprimable(nom))
        return nom;
    // These two characters stand for the bytes FE FF that open a UTF-16BE string. Each code unit
    // then gives its high and low byte as one character each, so "é" sorts as FE FF 00 E9, and
    // such names come after all the printable ASCII ones.
    QString cle = QStringLiteral(u"\u00FE\u00FF");
    for (QChar c : nom) {
        cle += QChar(c.unicode() >> 8);
        cle += QChar(c.unicode() & 0xFF);
    }
    return cle;
}

// Works on copies, so the caller's list keeps its order and its gaps. The first faulty entry
// raises and no partial list comes back.
QVector<TxFichierJointPdf> JointsPrepares(const QVector<TxFichierJointPdf>& joints, DateHeure date)
{
    static const QString Relations[] = {QStringLiteral("Source"), QStringLiteral("Data"),
                                        QStringLiteral("Alternative"), QStringLiteral("Supplement"),
                                        QStringLiteral("Unspecified")};
    QVector<TxFichierJointPdf> r;
    for (TxFichierJointPdf j : joints) {
        j.Nom = Rogner(j.Nom);
        if (j.Nom.isEmpty())
            throw ExReport(QStringLiteral("PDF/A : un fichier joint n'a pas de nom"));
        // Compared with the entries already accepted, after trimming: "Facture.xml" and "
        // facture.XML" count as the same name.
        for (const TxFichierJointPdf& avant : std::as_const(r))
            if (avant.Nom.compare(j.Nom, Qt::CaseInsensitive) == 0)
                throw ExReport(QStringLiteral("PDF/A : le fichier joint « %1 » est donné deux fois").arg(j.Nom));
        const QString relation = Rogner(j.Relation);
        if (relation.isEmpty())
            j.Relation = QStringLiteral("Unspecified");
        else {
            const auto trouvee = std::find_if(std::begin(Relations), std::end(Relations), [&](const QString& n) {
                return n.compare(relation, Qt::CaseInsensitive) == 0;
            });
            if (trouvee == std::end(Relations))
                throw ExReport(QStringLiteral("PDF/A : relation « %1 » inconnue pour le fichier joint « %2 » (Source, "
                                              "Data, Alternative, Supplement ou Unspecified)")
                                   .arg(relation, j.Nom));
            // Takes the table's spelling, so "source" becomes "Source". The value is later written
            // as a PDF name, where case matters.
            j.Relation = *trouvee;
        }
        j.TypeMime = Rogner(j.TypeMime);
        if (j.TypeMime.isEmpty())
            j.TypeMime = QStringLiteral("application/octet-stream");
        if (j.Date.EstVide())
            j.Date = date;
        r.append(std::move(j));
    }
    // The catalogue writes the names in this order, and a reader searching the name tree relies on
    // it. Sorting on the plain names would misplace those written in UTF-16.
    std::stable_sort(r.begin(), r.end(), [](const TxFichierJointPdf& a, const TxFichierJointPdf& b) {
        return CleTriJoint(a.Nom) < CleTriJoint(b.Nom);
    });
    return r;
}

QString CheminProfilSrgb()
{
    return QStringLiteral(":/zov/report/sRGB.icc");
}

QByteArray ProfilSrgb()
{
    QFile f(CheminProfilSrgb());
    QByteArray octets;
    if (f.open(QIODevice::ReadOnly))
        octets = f.readAll();
    // A resource that could not be opened leaves the array empty, so this one test covers both a
    // missing and a truncated profile.
    if (octets.size() < 128)
        throw ExReport(QStringLiteral("PDF/A : le profil de couleurs sRGB de Windows est introuvable (%1)")
                           .arg(CheminProfilSrgb()));
    return octets;
}

// Builds a list of lines in which each description block, one per namespace, is opened by the
// lambda and closed by hand. Caller texts pass through EchapperXml, except the supplement.
QByteArray PaquetXmp(const TxOptionsPdfA& o)
{
    // One date serves for creation, modification and metadata, and comes from the same option as
    // the dates in InformationsDocument, so the two descriptions agree.
    const QString date = DateXmp(o.Date);
    const auto description = [](const char* prefixe, const char* espace) {
        return QStringLiteral("<rdf:Description rdf:about=\"\" xmlns:%1=\"%2\">")
            .arg(QLatin1String(prefixe), QLatin1String(espace));
    };
    QStringList l;
    l << QStringLiteral(u"<?xpacket begin=\"\uFEFF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>")
      << QStringLiteral("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">")
      << QStringLiteral("<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">")
      << description("pdfaid", "http://www.aiim.org/pdfa/ns/id/") << QStringLiteral("<pdfaid:part>3</pdfaid:part>")
      << QStringLiteral("<pdfaid:conformance>B</pdfaid:conformance>") << QStringLiteral("</rdf:Description>")
      << description("dc", "http://purl.org/dc/elements/1.1/")
      << QStringLiteral("<dc:format>application/pdf</dc:format>");
    if (!o.Titre.isEmpty())
        l << QStringLiteral("<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">") + EchapperXml(o.Titre)
                 + QStringLiteral("</rdf:li></rdf:Alt></dc:title>");
    if (!o.Auteur.isEmpty())
        l << QStringLiteral("<dc:creator><rdf:Seq><rdf:li>") + EchapperXml(o.Auteur)
                 + QStringLiteral("</rdf:li></rdf:Seq></dc:creator>");
    if (!o.Sujet.isEmpty())
        l << QStringLiteral("<dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">") + EchapperXml(o.Sujet)
                 + QStringLiteral("</rdf:li></rdf:Alt></dc:description>");
    l << QStringLiteral("</rdf:Description>") << description("xmp", "http://ns.adobe.com/xap/1.0/");
    if (!o.Createur.isEmpty())
        l << QStringLiteral("<xmp:CreatorTool>") + EchapperXml(o.Createur) + QStringLiteral("</xmp:CreatorTool>");
    l << QStringLiteral("<xmp:CreateDate>") + date + QStringLiteral("</xmp:CreateDate>")
      << QStringLiteral("<xmp:ModifyDate>") + date + QStringLiteral("</xmp:ModifyDate>")
      << QStringLiteral("<xmp:MetadataDate>") + date + QStringLiteral("</xmp:MetadataDate>")
      << QStringLiteral("</rdf:Description>") << description("pdf", "http://ns.adobe.com/pdf/1.3/")
      << QStringLiteral("<pdf:Producer>") + Producteur + QStringLiteral("</pdf:Producer>")
      << QStringLiteral("</rdf:Description>");
    // Goes in without escaping because it is markup: it has to be well-formed RDF content that
    // declares its own namespaces, or the whole packet stops being valid XML.
    const QString supplement = Rogner(o.XmpSupplementaire);
    if (!supplement.isEmpty())
        l << supplement;
    l << QStringLiteral("</rdf:RDF>") << QStringLiteral("</x:xmpmeta>") << QStringLiteral("<?xpacket end=\"w\"?>");
    return l.join(u'\n').toUtf8();
}

// Repeats the title, author, subject and creator of the XMP packet under the same conditions. A
// field added to one needs its counterpart in the other.
QString InformationsDocument(const TxOptionsPdfA& o)
{
    QString s = QStringLiteral("<<");
    if (!o.Titre.isEmpty())
        s += QStringLiteral(" /Title ") + ChaineHexa(o.Titre);
    if (!o.Auteur.isEmpty())
        s += QStringLiteral(" /Author ") + ChaineHexa(o.Auteur);
    if (!o.Sujet.isEmpty())
        s += QStringLiteral(" /Subject ") + ChaineHexa(o.Sujet);
    if (!o.Createur.isEmpty())
        s += QStringLiteral(" /Creator ") + ChaineHexa(o.Createur);
    const QString date = DatePdf(o.Date);
    return s + QStringLiteral(" /Producer (") + Producteur + QStringLiteral(") /CreationDate (") + date
         + QStringLiteral(") /ModDate (") + date + QStringLiteral(") >>");
}

QString IntentionSortie()
{
    // "4 0 R" is the colour profile stream that EcrireObjetsPdfA writes as object 4.
    return QStringLiteral("<< /Type /OutputIntent /S /GTS_PDFA1 /OutputConditionIdentifier (sRGB IEC61966-2.1) "
                          "/RegistryName (http://www.color.org) /Info (sRGB IEC61966-2.1) /DestOutputProfile 4 0 R >>");
}

// ---------------------------------------------------------------- the writer's part

void TxEcrivainPdf::DefinirPdfA(const TxOptionsPdfA& options)
{
    FPdfA = true;
    FOptions = options;
    // An empty date is fixed once here, so every later use of it shows the same instant.
    if (FOptions.Date.EstVide())
        FOptions.Date = DateHeure::Maintenant();
}

// Has to run after DefinirPdfA and before the attachments are counted or written. Both calls can
// raise, on a bad attachment or an unreadable profile.
void TxEcrivainPdf::PreparerPdfA()
{
    FJoints = JointsPrepares(FOptions.Joints, FOptions.Date);
    FProfil = ProfilSrgb();
}

QString TxEcrivainPdf::EntreesCataloguePdfA(int32_t premierJoint) const
{
    QString s = QStringLiteral(" /Metadata 3 0 R /OutputIntents [6 0 R]");
    if (FJoints.isEmpty())
        return s;
    QString noms, references;
    for (qsizetype k = 0; k < FJoints.size(); ++k) {
        // Two objects per file, the specification first: with premierJoint 20, the second file is
        // object 22 and its data 23. EcrireJoints uses the same formula over the same list.
        const QString objet = QString::number(premierJoint + 2 * k) + QStringLiteral(" 0 R");
        if (k > 0) {
            noms += u' ';
            references += u' ';
        }
        // The name tree takes pairs of string and reference, while /AF takes the references alone.
        noms += ChaineNomJoint(FJoints[k].Nom) + u' ' + objet;
        references += objet;
    }
    return s + QStringLiteral(" /Names << /EmbeddedFiles << /Names [") + noms + QStringLiteral("] >> >> /AF [")
         + references + u']';
}

void TxEcrivainPdf::EcrireObjetsPdfA()
{
    // The packet is written without a filter and so stays readable in the file. Its length is that
    // of the UTF-8 bytes, not of the characters.
    const QByteArray xmp = PaquetXmp(FOptions);
    DebutObjet(3);
    EcrireFlux(QStringLiteral("<< /Type /Metadata /Subtype /XML /Length %1 >>").arg(xmp.size()), xmp);
    const QByteArray profil = CompresserZlib(FProfil);
    DebutObjet(4);
    EcrireFlux(QStringLiteral("<< /N 3 /Filter /FlateDecode /Length %1 >>").arg(profil.size()), profil);
    EcrireObjet(5, InformationsDocument(FOptions));
    EcrireObjet(6, IntentionSortie());
}

void TxEcrivainPdf::EcrireJoints(int32_t premierJoint)
{
    for (qsizetype k = 0; k < FJoints.size(); ++k) {
        const TxFichierJointPdf& j = FJoints[k];
        const int32_t n = int32_t(premierJoint + 2 * k);
        QString simple = j.Nom;
        for (QChar& c : simple)
            if (c.unicode() < 32 || c.unicode() > 126)
                c = u'_';
        QString specification = QStringLiteral("<< /Type /Filespec /F (") + EchapperChaine(simple)
                              + QStringLiteral(") /UF ") + ChaineHexa(j.Nom);
        if (!j.Description.isEmpty())
            specification += QStringLiteral(" /Desc ") + ChaineHexa(j.Description);
        // Both keys point to the same stream, the next object. The relation is one of the five
        // spellings set by JointsPrepares, so it needs no escaping as a name.
        specification += QStringLiteral(" /AFRelationship /%1 /EF << /F %2 0 R /UF %2 0 R >> >>").arg(j.Relation).arg(n + 1);
        EcrireObjet(n, specification);
        const QByteArray donnees = CompresserZlib(j.Octets);
        DebutObjet(n + 1);
        // /Size is the length of the file itself and /Length that of the compressed stream.
        EcrireFlux(QStringLiteral("<< /Type /EmbeddedFile /Subtype ") + NomPdf(j.TypeMime)
                       + QStringLiteral(" /Params << /Size %1 /ModDate (").arg(j.Octets.size()) + DatePdf(j.Date)
                       + QStringLiteral(") >> /Filter /FlateDecode /Length %1 >>").arg(donnees.size()),
                   donnees);
    }
}

} // namespace zov::report
