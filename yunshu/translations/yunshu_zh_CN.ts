<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>AnswerModel</name>
    <message numerus="yes">
        <source>%n character(s): %1</source>
        <translation>
            <numerusform>%n 字：%1</numerusform>
        </translation>
    </message>
    <message>
        <source>%1    rhymes %2    %3</source>
        <translation>%1    押 %2    共 %3</translation>
    </message>
    <message>
        <source>%1 → %2, %3</source>
        <translation>%1 → %2，%3</translation>
    </message>
    <message>
        <source>%1 (near rhyme)</source>
        <translation>%1（宽韵）</translation>
    </message>
    <message numerus="yes">
        <source>%Ln shown</source>
        <translation>
            <numerusform>显示 %Ln 个</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln match(es)</source>
        <translation>
            <numerusform>%Ln 个</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %Ln match(es)</source>
        <translation>
            <numerusform>%Ln 个，显示 %1 个</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 (%2 of %Ln near)</source>
        <translation>
            <numerusform>%1（宽韵 %Ln，显示 %2）</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 (%Ln near)</source>
        <translation>
            <numerusform>%1（宽韵 %Ln）</numerusform>
        </translation>
    </message>
    <message>
        <source>Show all %1</source>
        <translation>显示全部 %1 个</translation>
    </message>
    <message>
        <source>%1 of the %2 rhyming words are shown, the first in the order: click, or press Enter, to show them all.</source>
        <translation>%2 个押韵的字词显示了 %1 个，按词序在前的：单击或按回车键显示全部。</translation>
    </message>
    <message>
        <source>its last character</source>
        <translation>押末字</translation>
    </message>
    <message>
        <source>%1 ——%2《%3》</source>
        <translation>%1 ——%2《%3》</translation>
    </message>
</context>
<context>
    <name>AnswerView</name>
    <message>
        <source>Add to the 选词 list (Space)</source>
        <translation>加入选词（空格）</translation>
    </message>
    <message>
        <source>Copy (Ctrl+C)</source>
        <translation>复制（Ctrl+C）</translation>
    </message>
</context>
<context>
    <name>CheckPane</name>
    <message>
        <source>The pasted text was cut: %1 characters left out. The checker keeps at most %2.</source>
        <translation>粘贴的文字被截断：略去 %1 字。检查最多保留 %2 字。</translation>
    </message>
    <message>
        <source>No faults and nothing to note.</source>
        <translation>没有毛病，也没有需要注意的地方。</translation>
    </message>
    <message>
        <source>The lexicon is not read yet.</source>
        <translation>词库尚未读入。</translation>
    </message>
    <message>
        <source>Type or paste a poem on the left.</source>
        <translation>请在左边输入或粘贴一首诗。</translation>
    </message>
    <message>
        <source>There are no Han characters to check.</source>
        <translation>没有可检查的汉字。</translation>
    </message>
    <message>
        <source>The text is too long to check: at most %1 KiB.</source>
        <translation>文字太长，无法检查：最多 %1 KiB。</translation>
    </message>
    <message>
        <source>free form</source>
        <translation>自由体</translation>
    </message>
    <message>
        <source>no faults</source>
        <translation>无毛病</translation>
    </message>
    <message numerus="yes">
        <source>%n fault(s)</source>
        <translation>
            <numerusform>%n 处毛病</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n note(s)</source>
        <translation>
            <numerusform>%n 条注</numerusform>
        </translation>
    </message>
    <message>
        <source>Suggestions</source>
        <translation>建议</translation>
    </message>
    <message>
        <source>Choose a fault to see its suggestions.</source>
        <translation>选择一处毛病，查看建议。</translation>
    </message>
    <message>
        <source>A note: nothing to mend.</source>
        <translation>这是注，无需修改。</translation>
    </message>
    <message>
        <source>No word of the lexicon fits here.</source>
        <translation>词库中没有合适的词。</translation>
    </message>
    <message>
        <source>Double-click or press Enter on a word to put it in (Ctrl+Z takes it back):</source>
        <translation>双击或按回车把词填入（Ctrl+Z 撤销）：</translation>
    </message>
    <message>
        <source>Put %1 in place of %2 (Ctrl+Z in the text takes it back).</source>
        <translation>已用 %1 替换 %2（在文字中按 Ctrl+Z 撤销）。</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>自动</translation>
    </message>
    <message>
        <source>五绝</source>
        <translation>五绝</translation>
    </message>
    <message>
        <source>七绝</source>
        <translation>七绝</translation>
    </message>
    <message>
        <source>五律</source>
        <translation>五律</translation>
    </message>
    <message>
        <source>七律</source>
        <translation>七律</translation>
    </message>
    <message>
        <source>排律</source>
        <translation>排律</translation>
    </message>
    <message>
        <source>Free</source>
        <translation>自由</translation>
    </message>
    <message>
        <source>The form to check against; Auto finds a regulated form from the lines&apos; count and length and reads anything else as free verse</source>
        <translation>按哪种体裁检查；自动：按句数和字数认出近体诗，其余按自由体检查</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>体裁</translation>
    </message>
    <message>
        <source>The rhyme book or scheme the poem is checked by: 平水韵 for regulated verse, a modern scheme for 新诗 and lyrics</source>
        <translation>检查所依的韵书或韵部：近体诗用平水韵，新诗和歌词用新韵</translation>
    </message>
    <message>
        <source>Scheme for checking</source>
        <translation>检查用韵</translation>
    </message>
    <message>
        <source>Form found</source>
        <translation>认出的体裁</translation>
    </message>
    <message>
        <source>Type or paste a poem here; it is checked as you type.</source>
        <translation>在此输入或粘贴诗，边写边查。</translation>
    </message>
    <message>
        <source>The poem: one 句 a line, or lines split by ，。？！；</source>
        <translation>诗：一行一句，或以，。？！；分句</translation>
    </message>
    <message>
        <source>Poem</source>
        <translation>诗</translation>
    </message>
    <message>
        <source>平仄 marks</source>
        <translation>平仄标记</translation>
    </message>
    <message>
        <source>Faults, then notes; choose a fault to see its suggestions</source>
        <translation>先列毛病，后列注；选择一处毛病查看建议</translation>
    </message>
    <message>
        <source>Faults and notes</source>
        <translation>毛病和注</translation>
    </message>
    <message>
        <source>Words that fit the place: double-click or Enter puts one in the text</source>
        <translation>合乎此处平仄的词：双击或回车填入诗中</translation>
    </message>
    <message>
        <source>%1, form %2: type over ○ 平, ● 仄 and ⊙ either; Ctrl+Z brings back the text it replaced.</source>
        <translation>%1 第%2体：在 ○ 平、● 仄、⊙ 可平可仄 上填字；Ctrl+Z 可找回被替换的文字。</translation>
    </message>
    <message>
        <source>%1, form %2</source>
        <translation>%1 第%2体</translation>
    </message>
    <message>
        <source>词</source>
        <translation>词</translation>
    </message>
</context>
<context>
    <name>ChoiceList</name>
    <message>
        <source>选词 list</source>
        <translation>选词</translation>
    </message>
    <message>
        <source>Words kept aside: Space, a middle click or the context menu in the answer adds the chosen ones; Delete removes them. The list is kept when the window closes.</source>
        <translation>留用的词：在结果中按空格、点鼠标中键或用右键菜单加入所选的词；按 Delete 移除。关闭窗口后仍保留。</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Copy the whole list to the clipboard, one word a line</source>
        <translation>把整个列表复制到剪贴板，每行一个词</translation>
    </message>
    <message>
        <source>Save…</source>
        <translation>保存…</translation>
    </message>
    <message>
        <source>Save the list as a text file, one word a line</source>
        <translation>把列表存为文本文件，每行一个词</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>移除</translation>
    </message>
    <message>
        <source>Take the chosen words off the list (Delete)</source>
        <translation>从列表中移除所选的词（Delete）</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清空</translation>
    </message>
    <message>
        <source>Empty the list</source>
        <translation>清空列表</translation>
    </message>
    <message>
        <source>The 选词 list is empty: add words with Space or a middle click first.</source>
        <translation>选词列表是空的：先用空格或鼠标中键加入词语。</translation>
    </message>
    <message numerus="yes">
        <source>Copied the %n word(s) of the 选词 list to the clipboard.</source>
        <translation>
            <numerusform>已把选词中的 %n 个词复制到剪贴板。</numerusform>
        </translation>
    </message>
    <message>
        <source>Save the 选词 list</source>
        <translation>保存选词</translation>
    </message>
    <message>
        <source>选词.txt</source>
        <translation>选词.txt</translation>
    </message>
    <message>
        <source>Text files (*.txt);;All files (*)</source>
        <translation>文本文件 (*.txt);;所有文件 (*)</translation>
    </message>
    <message numerus="yes">
        <source>Saved %n word(s) to %1.</source>
        <translation>
            <numerusform>已把 %n 个词保存到 %1。</numerusform>
        </translation>
    </message>
    <message>
        <source>Cannot save the 选词 list to %1: %2. Choose another folder or name.</source>
        <translation>无法把选词保存到 %1：%2。请换一个文件夹或文件名。</translation>
    </message>
</context>
<context>
    <name>FindingWords</name>
    <message>
        <source>Line %1, character %2 (%3): the place wants %4, %3 is %5.</source>
        <translation>第%1句第%2字「%3」：此处应%4，「%3」为%5。</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <comment>two sentences, one after the other</comment>
        <translation>%1%2</translation>
    </message>
    <message>
        <source>A rhyming line ends 平.</source>
        <translation>押韵的句子以平声收尾。</translation>
    </message>
    <message>
        <source>A line that does not rhyme ends 仄.</source>
        <translation>不押韵的句子以仄声收尾。</translation>
    </message>
    <message>
        <source>Line %1 has a lone 平 (孤平): with %2 and %3 仄, only one 平 is left besides the rhyme; make character %4 (or %5) 平.</source>
        <translation>第%1句犯孤平：「%2」「%3」皆仄，除韵脚外只剩一个平声；可把第%4字（或第%5字）改为平声。</translation>
    </message>
    <message>
        <source>Line %1 ends on three 平 (三平尾): %2; character %3 should be 仄.</source>
        <translation>第%1句犯三平尾：「%2」三字皆平；第%3字应仄。</translation>
    </message>
    <message>
        <source> (read here as %1)</source>
        <translation>（此处读%1）</translation>
    </message>
    <message>
        <source>Line %1 is 失粘 (unbound): its character 2, %2%3, should be %4, like %5 in the line before.</source>
        <translation>第%1句失粘：第2字「%2」%3应为%4，与上句第2字「%5」相同。</translation>
    </message>
    <message>
        <source>Line %1 is 失对 (unopposed): its character 2, %2%3, should be %4, opposite %5 in the line before.</source>
        <translation>第%1句失对：第2字「%2」%3应为%4，与上句第2字「%5」相反。</translation>
    </message>
    <message>
        <source>it is in no rhyme group</source>
        <translation>不属任何韵部</translation>
    </message>
    <message>
        <source>it is in %1</source>
        <translation>属%1</translation>
    </message>
    <message>
        <source>Line %1, %2 is out of rhyme (出韵): %3, not in the poem&apos;s %4.</source>
        <translation>第%1句「%2」出韵：%3，不在本诗所押的%4。</translation>
    </message>
    <message>
        <source>Line %1, %2 is out of rhyme (出韵): %3.</source>
        <translation>第%1句「%2」出韵：%3。</translation>
    </message>
    <message>
        <source>Line %1, %2 repeats a rhyme (重韵): line %3 rhymes on %2 already.</source>
        <translation>第%1句「%2」重韵：第%3句已用「%2」押韵。</translation>
    </message>
    <message>
        <source>Line %1, character %2 (%3): no reading of %3 is known, so its 平仄 is not checked.</source>
        <translation>第%1句第%2字「%3」：查不到读音，未检查平仄。</translation>
    </message>
    <message numerus="yes">
        <source>%n line(s)</source>
        <translation>
            <numerusform>%n句</numerusform>
        </translation>
    </message>
    <message>
        <source>an even number of lines, 10 or more</source>
        <translation>偶数句，至少十句</translation>
    </message>
    <message numerus="yes">
        <source>The poem has %n line(s); a %1 has %2.</source>
        <translation>
            <numerusform>此诗%n句，%1应有%2。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Line %1 has %n character(s), not %2, and is not checked.</source>
        <translation>
            <numerusform>第%1句有%n字，不是%2字，未检查。</numerusform>
        </translation>
    </message>
    <message>
        <source>Line %1, character %2 (%3) is 拗, 仄 where 平 belongs; %4, 平 at character %5 of the next line, rescues it (对句相救), which is allowed.</source>
        <translation>第%1句第%2字「%3」拗（应平而仄），对句第%5字「%4」用平相救（对句相救），可。</translation>
    </message>
    <message>
        <source>Line %1, characters %2 and %3 (%4): 仄平 in place of 平仄, the special form 特拗 (%5), which is allowed.</source>
        <translation>第%1句第%2、%3字「%4」作仄平而非平仄，是特拗（%5），可。</translation>
    </message>
    <message>
        <source>Line %1 rescues itself (本句自救): %2 at character %3 is 仄, and %4, 平 at character %5, keeps it from 孤平 (%6), which is allowed.</source>
        <translation>第%1句本句自救：第%3字「%2」仄，第%5字「%4」平，免于孤平（%6），可。</translation>
    </message>
    <message>
        <source>Line %1, character %2 (%3) is read both ways (%4); here it is %5.</source>
        <translation>第%1句第%2字「%3」平仄两读（%4），此处读%5。</translation>
    </message>
    <message>
        <source>Line %1, character %2 (%3) is read both ways; here it is %4.</source>
        <translation>第%1句第%2字「%3」平仄两读，此处读%4。</translation>
    </message>
    <message>
        <source>Line %1, %2 rhymes in a neighbouring group (孤雁出群), as a first line may.</source>
        <translation>第%1句「%2」首句用邻韵（孤雁出群），可。</translation>
    </message>
    <message>
        <source>%1 is in %2, the poem rhymes in %3.</source>
        <translation>「%1」属%2，本诗押%3。</translation>
    </message>
    <message>
        <source> (with %1 read as 仄)</source>
        <translation>（「%1」读仄）</translation>
    </message>
    <message>
        <source>Line %1 ends on three 仄 (三仄尾): %2%3, which is common and allowed.</source>
        <translation>第%1句「%2」三仄尾%3，常见，可。</translation>
    </message>
    <message>
        <source>Line %1: %2</source>
        <translation>第%1句：%2</translation>
    </message>
    <message>
        <source>平 (level)</source>
        <translation>平</translation>
    </message>
    <message>
        <source>仄 (oblique)</source>
        <translation>仄</translation>
    </message>
    <message>
        <source>中 (either)</source>
        <translation>中</translation>
    </message>
</context>
<context>
    <name>OptionsBar</name>
    <message>
        <source>As typed</source>
        <translation>按输入</translation>
    </message>
    <message>
        <source>1 syllable (单押)</source>
        <translation>单押</translation>
    </message>
    <message>
        <source>2 syllables (双押)</source>
        <translation>双押</translation>
    </message>
    <message>
        <source>3 syllables (三押)</source>
        <translation>三押</translation>
    </message>
    <message>
        <source>4 syllables (四押)</source>
        <translation>四押</translation>
    </message>
    <message>
        <source>Any tone</source>
        <translation>不限声调</translation>
    </message>
    <message>
        <source>Same last tone</source>
        <translation>末字同调</translation>
    </message>
    <message>
        <source>Same tones</source>
        <translation>全同调</translation>
    </message>
    <message>
        <source>Level (平)</source>
        <translation>平声</translation>
    </message>
    <message>
        <source>Oblique (仄)</source>
        <translation>仄声</translation>
    </message>
    <message>
        <source>Any length</source>
        <translation>不限字数</translation>
    </message>
    <message>
        <source>1 character</source>
        <translation>一字</translation>
    </message>
    <message>
        <source>2 characters</source>
        <translation>两字</translation>
    </message>
    <message>
        <source>3 characters</source>
        <translation>三字</translation>
    </message>
    <message>
        <source>4 characters</source>
        <translation>四字</translation>
    </message>
    <message>
        <source>Rhyme scheme: which finals count as rhyming (Ctrl+1)</source>
        <translation>韵部：哪些韵母算押韵（Ctrl+1）</translation>
    </message>
    <message>
        <source>Rhyme scheme</source>
        <translation>韵部</translation>
    </message>
    <message>
        <source>How many of the last syllables must rhyme; as typed: all of the input&apos;s (Ctrl+2)</source>
        <translation>末尾几个字要押韵；按输入：输入有几个字就押几个（Ctrl+2）</translation>
    </message>
    <message>
        <source>Syllables to match</source>
        <translation>押几个字</translation>
    </message>
    <message>
        <source>Tone filter: the last or all compared syllables in the input&apos;s tone, or a level (1st, 2nd) or oblique (3rd, 4th) last tone (Ctrl+3)</source>
        <translation>声调：末字或所有押韵的字与输入同调，或末字为平声（一、二声）或仄声（三、四声）（Ctrl+3）</translation>
    </message>
    <message>
        <source>Tone</source>
        <translation>声调</translation>
    </message>
    <message>
        <source>Only words of this many characters (Ctrl+4)</source>
        <translation>只列出这么多字的词（Ctrl+4）</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>字数</translation>
    </message>
    <message>
        <source>5 characters</source>
        <translation>五字</translation>
    </message>
    <message>
        <source>6 characters</source>
        <translation>六字</translation>
    </message>
    <message>
        <source>7 characters</source>
        <translation>七字</translation>
    </message>
    <message>
        <source>All words</source>
        <translation>全部词语</translation>
    </message>
    <message>
        <source>平仄 pattern</source>
        <translation>平仄格式</translation>
    </message>
    <message>
        <source>Only words whose characters follow this pattern: 平, 仄 or 中 (either) for each, or p, z, x. Under 平水韵 and 词林正韵 the book&apos;s classes (入声 is 仄), else the tones: 1st and 2nd 平, 3rd and 4th 仄</source>
        <translation>只列各字合此格式的词：每字一个 平、仄 或 中（可平可仄），也可写 p、z、x。平水韵、词林正韵按韵书分平仄（入声为仄），其余按声调：一二声为平，三四声为仄</translation>
    </message>
    <message>
        <source>Pattern</source>
        <translation>平仄格式</translation>
    </message>
    <message>
        <source>平/仄</source>
        <translation>平/仄</translation>
    </message>
    <message>
        <source>Mark each character of the answer 平 or 仄: by the book under 平水韵 and 词林正韵, else by tone</source>
        <translation>在结果的每个字下标出平或仄：平水韵、词林正韵按韵书，其余按声调</translation>
    </message>
    <message>
        <source>Tone marks</source>
        <translation>平仄标记</translation>
    </message>
    <message>
        <source>宽韵</source>
        <translation>宽韵</translation>
    </message>
    <message>
        <source>Near rhymes too, after the exact ones and in a lighter colour: an with ang, en with eng, in with ing, un with ong (Ctrl+5)</source>
        <translation>也列出宽韵（前后鼻音通押：an 与 ang、en 与 eng、in 与 ing、un 与 ong），排在严韵之后，颜色较浅（Ctrl+5）</translation>
    </message>
    <message>
        <source>Near rhymes</source>
        <translation>宽韵</translation>
    </message>
    <message>
        <source>Poetry</source>
        <translation>诗词</translation>
    </message>
    <message>
        <source>Everyday</source>
        <translation>常用</translation>
    </message>
    <message>
        <source>Lyrics</source>
        <translation>歌词</translation>
    </message>
    <message>
        <source>The order of the words: poetry, by their use in the classical poems (the default under 平水韵 and 词林正韵); everyday, by their use today; lyrics, everyday use lifted for words of the poems and idioms and lowered for names, official, news and measure terms (the default under the other schemes)</source>
        <translation>词序：诗词，按在古典诗词中的用量（平水韵、词林正韵的默认）；常用，按今天的用量；歌词，今天的用量，诗词用语和成语靠前，名称、公文、新闻和量词靠后（其他韵部的默认）</translation>
    </message>
    <message>
        <source>Order</source>
        <translation>词序</translation>
    </message>
    <message>
        <source>Also show the names of people and organisations and technical and species words (chemistry, medicine, law, plants, birds…), which are left out by default</source>
        <translation>也显示人名、机构名和专业、物种词语（化学、医学、法律、植物、鸟类……），它们默认不显示</translation>
    </message>
    <message>
        <source>Auto: poetry</source>
        <translation>默认：诗词</translation>
    </message>
    <message>
        <source>Auto: lyrics</source>
        <translation>默认：歌词</translation>
    </message>
</context>
<context>
    <name>PoemMarks</name>
    <message>
        <source>rhyme %1</source>
        <translation>韵 %1</translation>
    </message>
    <message>
        <source>out of rhyme: %1</source>
        <translation>出韵：%1</translation>
    </message>
    <message>
        <source>level (平)</source>
        <translation>平</translation>
    </message>
    <message>
        <source>oblique (仄)</source>
        <translation>仄</translation>
    </message>
    <message>
        <source>either (中): it has a level and an oblique reading</source>
        <translation>可平可仄（中）：有平仄两读</translation>
    </message>
    <message>
        <source>unknown (?)</source>
        <translation>未知（?）</translation>
    </message>
    <message>
        <source>wrong here, the place wants %1</source>
        <translation>此处不合，应为%1</translation>
    </message>
    <message>
        <source>fits the place&apos;s %1</source>
        <translation>合乎此处的%1</translation>
    </message>
    <message>
        <source>the place takes either</source>
        <translation>此处可平可仄</translation>
    </message>
    <message>
        <source>%1: %2, %3</source>
        <translation>%1：%2，%3</translation>
    </message>
    <message>
        <source>Line %1: %2</source>
        <translation>第%1句：%2</translation>
    </message>
    <message numerus="yes">
        <source>%n syllables rhyme</source>
        <translation>
            <numerusform>%n 字押</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Problems</name>
    <message>
        <source>The lexicon %1 has a malformed line %2: %3. Correct that line (word, tab, numbered syllables, tab, count), or start yunshu with --lexicon FILE.</source>
        <translation>词库 %1 第 %2 行格式有误：%3。请改正这一行（词、制表符、带数字声调的拼音、制表符、词频），或用 --lexicon 文件 启动 yunshu。</translation>
    </message>
    <message>
        <source>Cannot read the lexicon %1: %2. Reinstall the package, or start yunshu with --lexicon FILE.</source>
        <translation>无法读取词库 %1：%2。请重新安装软件包，或用 --lexicon 文件 启动 yunshu。</translation>
    </message>
    <message>
        <source>“%1” is not pinyin: type syllables such as guang1 ming2, guāng míng or guang ming.</source>
        <translation>“%1”不是拼音：请输入 guang1 ming2、guāng míng 或 guang ming 这样的音节。</translation>
    </message>
    <message numerus="yes">
        <source>No reading is known for %1: the lexicon %2 does not hold it. Type the pinyin instead (e.g. guang1), or add a line for it to the lexicon.</source>
        <translation>
            <numerusform>不知道 %1 的读音：词库 %2 里没有。请改为输入拼音（如 guang1），或在词库里为它加一行。</numerusform>
        </translation>
    </message>
    <message>
        <source>“%1” has no tones to compare: type them (guang1, guāng), or choose another tone option.</source>
        <translation>“%1”没有可比较的声调：请输入声调（guang1、guāng），或另选声调选项。</translation>
    </message>
    <message>
        <source>No reading is known for “%1”.</source>
        <translation>不知道“%1”的读音。</translation>
    </message>
    <message>
        <source>Cannot read the lexicon %1: %2. Check that file, or start yunshu with --lexicon and another one.</source>
        <translation>无法读取词库 %1：%2。请检查这个文件，或用 --lexicon 指定另一个词库启动 yunshu。</translation>
    </message>
    <message>
        <source>“%1” gives a tone twice, by a mark and a digit: type guāng or guang1.</source>
        <translation>“%1”的声调标了两次（调号和数字）：请输入 guāng 或 guang1。</translation>
    </message>
    <message>
        <source>“%1” mixes pinyin and Han characters: type 光明 or guang1 ming2.</source>
        <translation>“%1”混用了拼音和汉字：请输入 光明 或 guang1 ming2。</translation>
    </message>
    <message numerus="yes">
        <source>%1 and %n more</source>
        <translation>
            <numerusform>%1 等（另有 %n 个）</numerusform>
        </translation>
    </message>
    <message>
        <source>The rhyme book %1 has a malformed line %2: %3. Correct that line (a character, tab, its group), or choose a modern scheme.</source>
        <translation>韵书 %1 第 %2 行格式有误：%3。请改正该行（一个字、制表符、韵部），或改用现代韵。</translation>
    </message>
    <message>
        <source>Cannot read the rhyme book %1: %2. 平水韵 and 词林正韵 need it beside the lexicon; reinstall the package, or choose a modern scheme.</source>
        <translation>无法读取韵书 %1：%2。平水韵和词林正韵需要它与词库放在一起；请重新安装软件包，或改用现代韵。</translation>
    </message>
    <message>
        <source>“%1” is not a pattern: type 平, 仄 or 中 (either) for each character, or p, z and x.</source>
        <translation>“%1”不是平仄格式：每字输入 平、仄 或 中（可平可仄），也可用 p、z、x。</translation>
    </message>
    <message>
        <source>平水韵 and 词林正韵 group characters, not sounds: type “%1” in characters.</source>
        <translation>平水韵和词林正韵按字归韵，不按读音：请用汉字输入“%1”。</translation>
    </message>
    <message>
        <source>%1 is in no group of this rhyme book. Choose a modern scheme, or add a line for it to the book (pingshui.txt or cilin.txt beside %2).</source>
        <translation>%1 不在此韵书的任何韵部中。请改用现代韵，或在韵书中为它加一行（%2 旁的 pingshui.txt 或 cilin.txt）。</translation>
    </message>
    <message numerus="yes">
        <source>The pattern has %n place(s) but the length asks for %1: no word fits both. Change one of them.</source>
        <translation>
            <numerusform>平仄格式有 %n 位，字数却选了“%1”：没有词能同时符合两者。请改其中一项。</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TunePage</name>
    <message>
        <source>Write to this tune</source>
        <translation>按此调填词</translation>
    </message>
</context>
<context>
    <name>YunshuWindow</name>
    <message>
        <source>Yunshu rhyme book</source>
        <translation>韵书</translation>
    </message>
    <message>
        <source>Type Han characters (光明) or pinyin (guang1 ming2); the answer follows as you type. The drop-down holds your last inputs. (Ctrl+L)</source>
        <translation>输入汉字（光明）或拼音（guang1 ming2），边输入边出结果。下拉列表里是最近的输入。（Ctrl+L）</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>查找</translation>
    </message>
    <message>
        <source>Characters or pinyin, e.g. 光明 or guang1 ming2</source>
        <translation>汉字或拼音，如 光明 或 guang1 ming2</translation>
    </message>
    <message>
        <source>Words that rhyme with the input, by reading and by length, best first in the order chosen. Hover for the pinyin and a line that uses the word; double-click, Enter or Ctrl+C copies the chosen words.</source>
        <translation>与输入押韵的字词，按读音和字数分组，按所选词序排列。鼠标停留显示拼音和用到该词的诗句；双击、回车或 Ctrl+C 复制选中的词。</translation>
    </message>
    <message>
        <source>Rhyming words</source>
        <translation>押韵的字词</translation>
    </message>
    <message>
        <source>Problem</source>
        <translation>问题</translation>
    </message>
    <message>
        <source>Why there is no answer</source>
        <translation>没有结果的原因</translation>
    </message>
    <message>
        <source>Nothing to copy: choose words with the mouse or the arrow keys first.</source>
        <translation>没有可复制的：请先用鼠标或方向键选词。</translation>
    </message>
    <message numerus="yes">
        <source>Copied %n word(s) to the clipboard: %1</source>
        <translation>
            <numerusform>已复制 %n 个词到剪贴板：%1</numerusform>
        </translation>
    </message>
    <message>
        <source>Loading the lexicon %1…</source>
        <translation>正在读取词库 %1…</translation>
    </message>
    <message>
        <source>Cannot save the settings to %1: the file or its folder cannot be written. Your history and options will be lost when yunshu closes.</source>
        <translation>无法把设置保存到 %1：该文件或其所在文件夹不可写。关闭 yunshu 后，搜索记录和选项都不会保留。</translation>
    </message>
    <message>
        <source>%1  (the field keeps the first %2 characters of a paste)</source>
        <translation>%1（粘贴的内容只保留前 %2 个字符）</translation>
    </message>
    <message>
        <source>%1 → %2</source>
        <translation>%1 → %2</translation>
    </message>
    <message>
        <source>Pinyin</source>
        <translation>拼音</translation>
    </message>
    <message>
        <source>Show the pinyin under each word, the rhyming syllables set off (Ctrl+P)</source>
        <translation>在每个词下显示拼音，押韵的音节突出显示（Ctrl+P）</translation>
    </message>
    <message>
        <source>Show pinyin</source>
        <translation>显示拼音</translation>
    </message>
    <message>
        <source>Only the first %1 of the %2 lines are answered: paste fewer at a time.</source>
        <translation>只回答了 %2 行中的前 %1 行：请一次少粘贴一些。</translation>
    </message>
    <message>
        <source>Nothing to add: choose words with the mouse or the arrow keys first.</source>
        <translation>没有可加入的词：先用鼠标或方向键选词。</translation>
    </message>
    <message numerus="yes">
        <source>Added %n word(s) to the 选词 list.</source>
        <translation>
            <numerusform>已把 %n 个词加入选词。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln rhyming word(s) for %1</source>
        <translation>
            <numerusform>%1：%Ln 个押韵的字词</numerusform>
        </translation>
    </message>
    <message>
        <source>Rhymes (韵书)</source>
        <translation>韵书</translation>
    </message>
    <message>
        <source>Check a poem (格律检查)</source>
        <translation>格律检查</translation>
    </message>
    <message>
        <source>Paste or type a poem: each character&apos;s 平仄, its form, rhymes and faults</source>
        <translation>粘贴或输入一首诗：每字平仄、体裁、韵脚和毛病</translation>
    </message>
    <message>
        <source>Line:</source>
        <translation>诗行：</translation>
    </message>
    <message>
        <source>The lines of the input: choose one to go to its answer (Ctrl+PgDown: the next line, Ctrl+PgUp: the one before)</source>
        <translation>输入的各行：选一行即转到它的答案（Ctrl+PgDown：下一行，Ctrl+PgUp：上一行）</translation>
    </message>
    <message>
        <source>Go to the answer of a line</source>
        <translation>转到某一行的答案</translation>
    </message>
    <message numerus="yes">
        <source>(%n word(s) left out: names of people and organisations, technical and species words; tick “All words” to show them)</source>
        <translation>
            <numerusform>（另有 %n 个人名、机构名或专业、物种词语未显示：勾选“全部词语”即可显示）</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>The rhyme book: words that rhyme with Chinese characters or pinyin.</source>
        <translation>韵书：查找与汉字或拼音押韵的字词。</translation>
    </message>
    <message>
        <source>Read the words from FILE.</source>
        <translation>从文件读取词库。</translation>
    </message>
    <message>
        <source>FILE</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>Characters or pinyin to search at once.</source>
        <translation>启动后立即查找的汉字或拼音。</translation>
    </message>
</context>
</TS>
