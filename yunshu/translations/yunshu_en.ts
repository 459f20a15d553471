<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>AnswerModel</name>
    <message numerus="yes">
        <source>%n character(s): %1</source>
        <translation>
            <numerusform>%n character: %1</numerusform>
            <numerusform>%n characters: %1</numerusform>
        </translation>
    </message>
    <message>
        <source>%1    rhymes %2    %3</source>
        <translation>%1    rhymes %2    %3</translation>
    </message>
    <message>
        <source>%1 → %2, %3</source>
        <translation>%1 → %2, %3</translation>
    </message>
    <message>
        <source>%1 (near rhyme)</source>
        <translation>%1 (near rhyme)</translation>
    </message>
    <message numerus="yes">
        <source>%Ln shown</source>
        <translation>
            <numerusform>%Ln shown</numerusform>
            <numerusform>%Ln shown</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln match(es)</source>
        <translation>
            <numerusform>%Ln match</numerusform>
            <numerusform>%Ln matches</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %Ln match(es)</source>
        <translation>
            <numerusform>%1 of %Ln match</numerusform>
            <numerusform>%1 of %Ln matches</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 (%2 of %Ln near)</source>
        <translation>
            <numerusform>%1 (%2 of %Ln near)</numerusform>
            <numerusform>%1 (%2 of %Ln near)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 (%Ln near)</source>
        <translation>
            <numerusform>%1 (%Ln near)</numerusform>
            <numerusform>%1 (%Ln near)</numerusform>
        </translation>
    </message>
    <message>
        <source>Show all %1</source>
        <translation>Show all %1</translation>
    </message>
    <message>
        <source>%1 of the %2 rhyming words are shown, the first in the order: click, or press Enter, to show them all.</source>
        <translation>%1 of the %2 rhyming words are shown, the first in the order: click, or press Enter, to show them all.</translation>
    </message>
    <message>
        <source>its last character</source>
        <translation>its last character</translation>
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
        <translation>Add to the 选词 list (Space)</translation>
    </message>
    <message>
        <source>Copy (Ctrl+C)</source>
        <translation>Copy (Ctrl+C)</translation>
    </message>
</context>
<context>
    <name>CheckPane</name>
    <message>
        <source>The pasted text was cut: %1 characters left out. The checker keeps at most %2.</source>
        <translation>The pasted text was cut: %1 characters left out. The checker keeps at most %2.</translation>
    </message>
    <message>
        <source>No faults and nothing to note.</source>
        <translation>No faults and nothing to note.</translation>
    </message>
    <message>
        <source>The lexicon is not read yet.</source>
        <translation>The lexicon is not read yet.</translation>
    </message>
    <message>
        <source>Type or paste a poem on the left.</source>
        <translation>Type or paste a poem on the left.</translation>
    </message>
    <message>
        <source>There are no Han characters to check.</source>
        <translation>There are no Han characters to check.</translation>
    </message>
    <message>
        <source>The text is too long to check: at most %1 KiB.</source>
        <translation>The text is too long to check: at most %1 KiB.</translation>
    </message>
    <message>
        <source>free form</source>
        <translation>free form</translation>
    </message>
    <message>
        <source>no faults</source>
        <translation>no faults</translation>
    </message>
    <message numerus="yes">
        <source>%n fault(s)</source>
        <translation>
            <numerusform>%n fault</numerusform>
            <numerusform>%n faults</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n note(s)</source>
        <translation>
            <numerusform>%n note</numerusform>
            <numerusform>%n notes</numerusform>
        </translation>
    </message>
    <message>
        <source>Suggestions</source>
        <translation>Suggestions</translation>
    </message>
    <message>
        <source>Choose a fault to see its suggestions.</source>
        <translation>Choose a fault to see its suggestions.</translation>
    </message>
    <message>
        <source>A note: nothing to mend.</source>
        <translation>A note: nothing to mend.</translation>
    </message>
    <message>
        <source>No word of the lexicon fits here.</source>
        <translation>No word of the lexicon fits here.</translation>
    </message>
    <message>
        <source>Double-click or press Enter on a word to put it in (Ctrl+Z takes it back):</source>
        <translation>Double-click or press Enter on a word to put it in (Ctrl+Z takes it back):</translation>
    </message>
    <message>
        <source>Put %1 in place of %2 (Ctrl+Z in the text takes it back).</source>
        <translation>Put %1 in place of %2 (Ctrl+Z in the text takes it back).</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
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
        <translation>Free</translation>
    </message>
    <message>
        <source>The form to check against; Auto finds a regulated form from the lines&apos; count and length and reads anything else as free verse</source>
        <translation>The form to check against; Auto finds a regulated form from the lines&apos; count and length and reads anything else as free verse</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>The rhyme book or scheme the poem is checked by: 平水韵 for regulated verse, a modern scheme for 新诗 and lyrics</source>
        <translation>The rhyme book or scheme the poem is checked by: 平水韵 for regulated verse, a modern scheme for 新诗 and lyrics</translation>
    </message>
    <message>
        <source>Scheme for checking</source>
        <translation>Scheme for checking</translation>
    </message>
    <message>
        <source>Form found</source>
        <translation>Form found</translation>
    </message>
    <message>
        <source>Type or paste a poem here; it is checked as you type.</source>
        <translation>Type or paste a poem here; it is checked as you type.</translation>
    </message>
    <message>
        <source>The poem: one 句 a line, or lines split by ，。？！；</source>
        <translation>The poem: one 句 a line, or lines split by ，。？！；</translation>
    </message>
    <message>
        <source>Poem</source>
        <translation>Poem</translation>
    </message>
    <message>
        <source>平仄 marks</source>
        <translation>平仄 marks</translation>
    </message>
    <message>
        <source>Faults, then notes; choose a fault to see its suggestions</source>
        <translation>Faults, then notes; choose a fault to see its suggestions</translation>
    </message>
    <message>
        <source>Faults and notes</source>
        <translation>Faults and notes</translation>
    </message>
    <message>
        <source>Words that fit the place: double-click or Enter puts one in the text</source>
        <translation>Words that fit the place: double-click or Enter puts one in the text</translation>
    </message>
    <message>
        <source>%1, form %2: type over ○ 平, ● 仄 and ⊙ either; Ctrl+Z brings back the text it replaced.</source>
        <translation>%1, form %2: type over ○ 平, ● 仄 and ⊙ either; Ctrl+Z brings back the text it replaced.</translation>
    </message>
    <message>
        <source>%1, form %2</source>
        <translation>%1, form %2</translation>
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
        <translation>选词 list</translation>
    </message>
    <message>
        <source>Words kept aside: Space, a middle click or the context menu in the answer adds the chosen ones; Delete removes them. The list is kept when the window closes.</source>
        <translation>Words kept aside: Space, a middle click or the context menu in the answer adds the chosen ones; Delete removes them. The list is kept when the window closes.</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Copy the whole list to the clipboard, one word a line</source>
        <translation>Copy the whole list to the clipboard, one word a line</translation>
    </message>
    <message>
        <source>Save…</source>
        <translation>Save…</translation>
    </message>
    <message>
        <source>Save the list as a text file, one word a line</source>
        <translation>Save the list as a text file, one word a line</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Take the chosen words off the list (Delete)</source>
        <translation>Take the chosen words off the list (Delete)</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Empty the list</source>
        <translation>Empty the list</translation>
    </message>
    <message>
        <source>The 选词 list is empty: add words with Space or a middle click first.</source>
        <translation>The 选词 list is empty: add words with Space or a middle click first.</translation>
    </message>
    <message numerus="yes">
        <source>Copied the %n word(s) of the 选词 list to the clipboard.</source>
        <translation>
            <numerusform>Copied the %n word of the 选词 list to the clipboard.</numerusform>
            <numerusform>Copied the %n words of the 选词 list to the clipboard.</numerusform>
        </translation>
    </message>
    <message>
        <source>Save the 选词 list</source>
        <translation>Save the 选词 list</translation>
    </message>
    <message>
        <source>选词.txt</source>
        <translation>选词.txt</translation>
    </message>
    <message>
        <source>Text files (*.txt);;All files (*)</source>
        <translation>Text files (*.txt);;All files (*)</translation>
    </message>
    <message numerus="yes">
        <source>Saved %n word(s) to %1.</source>
        <translation>
            <numerusform>Saved %n word to %1.</numerusform>
            <numerusform>Saved %n words to %1.</numerusform>
        </translation>
    </message>
    <message>
        <source>Cannot save the 选词 list to %1: %2. Choose another folder or name.</source>
        <translation>Cannot save the 选词 list to %1: %2. Choose another folder or name.</translation>
    </message>
</context>
<context>
    <name>FindingWords</name>
    <message>
        <source>Line %1, character %2 (%3): the place wants %4, %3 is %5.</source>
        <translation>Line %1, character %2 (%3): the place wants %4, %3 is %5.</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <comment>two sentences, one after the other</comment>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>A rhyming line ends 平.</source>
        <translation>A rhyming line ends 平.</translation>
    </message>
    <message>
        <source>A line that does not rhyme ends 仄.</source>
        <translation>A line that does not rhyme ends 仄.</translation>
    </message>
    <message>
        <source>Line %1 has a lone 平 (孤平): with %2 and %3 仄, only one 平 is left besides the rhyme; make character %4 (or %5) 平.</source>
        <translation>Line %1 has a lone 平 (孤平): with %2 and %3 仄, only one 平 is left besides the rhyme; make character %4 (or %5) 平.</translation>
    </message>
    <message>
        <source>Line %1 ends on three 平 (三平尾): %2; character %3 should be 仄.</source>
        <translation>Line %1 ends on three 平 (三平尾): %2; character %3 should be 仄.</translation>
    </message>
    <message>
        <source> (read here as %1)</source>
        <translation> (read here as %1)</translation>
    </message>
    <message>
        <source>Line %1 is 失粘 (unbound): its character 2, %2%3, should be %4, like %5 in the line before.</source>
        <translation>Line %1 is 失粘 (unbound): its character 2, %2%3, should be %4, like %5 in the line before.</translation>
    </message>
    <message>
        <source>Line %1 is 失对 (unopposed): its character 2, %2%3, should be %4, opposite %5 in the line before.</source>
        <translation>Line %1 is 失对 (unopposed): its character 2, %2%3, should be %4, opposite %5 in the line before.</translation>
    </message>
    <message>
        <source>it is in no rhyme group</source>
        <translation>it is in no rhyme group</translation>
    </message>
    <message>
        <source>it is in %1</source>
        <translation>it is in %1</translation>
    </message>
    <message>
        <source>Line %1, %2 is out of rhyme (出韵): %3, not in the poem&apos;s %4.</source>
        <translation>Line %1, %2 is out of rhyme (出韵): %3, not in the poem&apos;s %4.</translation>
    </message>
    <message>
        <source>Line %1, %2 is out of rhyme (出韵): %3.</source>
        <translation>Line %1, %2 is out of rhyme (出韵): %3.</translation>
    </message>
    <message>
        <source>Line %1, %2 repeats a rhyme (重韵): line %3 rhymes on %2 already.</source>
        <translation>Line %1, %2 repeats a rhyme (重韵): line %3 rhymes on %2 already.</translation>
    </message>
    <message>
        <source>Line %1, character %2 (%3): no reading of %3 is known, so its 平仄 is not checked.</source>
        <translation>Line %1, character %2 (%3): no reading of %3 is known, so its 平仄 is not checked.</translation>
    </message>
    <message numerus="yes">
        <source>%n line(s)</source>
        <translation>
            <numerusform>%n line</numerusform>
            <numerusform>%n lines</numerusform>
        </translation>
    </message>
    <message>
        <source>an even number of lines, 10 or more</source>
        <translation>an even number of lines, 10 or more</translation>
    </message>
    <message numerus="yes">
        <source>The poem has %n line(s); a %1 has %2.</source>
        <translation>
            <numerusform>The poem has %n line; a %1 has %2.</numerusform>
            <numerusform>The poem has %n lines; a %1 has %2.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Line %1 has %n character(s), not %2, and is not checked.</source>
        <translation>
            <numerusform>Line %1 has %n character, not %2, and is not checked.</numerusform>
            <numerusform>Line %1 has %n characters, not %2, and is not checked.</numerusform>
        </translation>
    </message>
    <message>
        <source>Line %1, character %2 (%3) is 拗, 仄 where 平 belongs; %4, 平 at character %5 of the next line, rescues it (对句相救), which is allowed.</source>
        <translation>Line %1, character %2 (%3) is 拗, 仄 where 平 belongs; %4, 平 at character %5 of the next line, rescues it (对句相救), which is allowed.</translation>
    </message>
    <message>
        <source>Line %1, characters %2 and %3 (%4): 仄平 in place of 平仄, the special form 特拗 (%5), which is allowed.</source>
        <translation>Line %1, characters %2 and %3 (%4): 仄平 in place of 平仄, the special form 特拗 (%5), which is allowed.</translation>
    </message>
    <message>
        <source>Line %1 rescues itself (本句自救): %2 at character %3 is 仄, and %4, 平 at character %5, keeps it from 孤平 (%6), which is allowed.</source>
        <translation>Line %1 rescues itself (本句自救): %2 at character %3 is 仄, and %4, 平 at character %5, keeps it from 孤平 (%6), which is allowed.</translation>
    </message>
    <message>
        <source>Line %1, character %2 (%3) is read both ways (%4); here it is %5.</source>
        <translation>Line %1, character %2 (%3) is read both ways (%4); here it is %5.</translation>
    </message>
    <message>
        <source>Line %1, character %2 (%3) is read both ways; here it is %4.</source>
        <translation>Line %1, character %2 (%3) is read both ways; here it is %4.</translation>
    </message>
    <message>
        <source>Line %1, %2 rhymes in a neighbouring group (孤雁出群), as a first line may.</source>
        <translation>Line %1, %2 rhymes in a neighbouring group (孤雁出群), as a first line may.</translation>
    </message>
    <message>
        <source>%1 is in %2, the poem rhymes in %3.</source>
        <translation>%1 is in %2, the poem rhymes in %3.</translation>
    </message>
    <message>
        <source> (with %1 read as 仄)</source>
        <translation> (with %1 read as 仄)</translation>
    </message>
    <message>
        <source>Line %1 ends on three 仄 (三仄尾): %2%3, which is common and allowed.</source>
        <translation>Line %1 ends on three 仄 (三仄尾): %2%3, which is common and allowed.</translation>
    </message>
    <message>
        <source>Line %1: %2</source>
        <translation>Line %1: %2</translation>
    </message>
    <message>
        <source>平 (level)</source>
        <translation>平 (level)</translation>
    </message>
    <message>
        <source>仄 (oblique)</source>
        <translation>仄 (oblique)</translation>
    </message>
    <message>
        <source>中 (either)</source>
        <translation>中 (either)</translation>
    </message>
</context>
<context>
    <name>OptionsBar</name>
    <message>
        <source>As typed</source>
        <translation>As typed</translation>
    </message>
    <message>
        <source>1 syllable (单押)</source>
        <translation>1 syllable (单押)</translation>
    </message>
    <message>
        <source>2 syllables (双押)</source>
        <translation>2 syllables (双押)</translation>
    </message>
    <message>
        <source>3 syllables (三押)</source>
        <translation>3 syllables (三押)</translation>
    </message>
    <message>
        <source>4 syllables (四押)</source>
        <translation>4 syllables (四押)</translation>
    </message>
    <message>
        <source>Any tone</source>
        <translation>Any tone</translation>
    </message>
    <message>
        <source>Same last tone</source>
        <translation>Same last tone</translation>
    </message>
    <message>
        <source>Same tones</source>
        <translation>Same tones</translation>
    </message>
    <message>
        <source>Level (平)</source>
        <translation>Level (平)</translation>
    </message>
    <message>
        <source>Oblique (仄)</source>
        <translation>Oblique (仄)</translation>
    </message>
    <message>
        <source>Any length</source>
        <translation>Any length</translation>
    </message>
    <message>
        <source>1 character</source>
        <translation>1 character</translation>
    </message>
    <message>
        <source>2 characters</source>
        <translation>2 characters</translation>
    </message>
    <message>
        <source>3 characters</source>
        <translation>3 characters</translation>
    </message>
    <message>
        <source>4 characters</source>
        <translation>4 characters</translation>
    </message>
    <message>
        <source>Rhyme scheme: which finals count as rhyming (Ctrl+1)</source>
        <translation>Rhyme scheme: which finals count as rhyming (Ctrl+1)</translation>
    </message>
    <message>
        <source>Rhyme scheme</source>
        <translation>Rhyme scheme</translation>
    </message>
    <message>
        <source>How many of the last syllables must rhyme; as typed: all of the input&apos;s (Ctrl+2)</source>
        <translation>How many of the last syllables must rhyme; as typed: all of the input&apos;s (Ctrl+2)</translation>
    </message>
    <message>
        <source>Syllables to match</source>
        <translation>Syllables to match</translation>
    </message>
    <message>
        <source>Tone filter: the last or all compared syllables in the input&apos;s tone, or a level (1st, 2nd) or oblique (3rd, 4th) last tone (Ctrl+3)</source>
        <translation>Tone filter: the last or all compared syllables in the input&apos;s tone, or a level (1st, 2nd) or oblique (3rd, 4th) last tone (Ctrl+3)</translation>
    </message>
    <message>
        <source>Tone</source>
        <translation>Tone</translation>
    </message>
    <message>
        <source>Only words of this many characters (Ctrl+4)</source>
        <translation>Only words of this many characters (Ctrl+4)</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>Length</translation>
    </message>
    <message>
        <source>5 characters</source>
        <translation>5 characters</translation>
    </message>
    <message>
        <source>6 characters</source>
        <translation>6 characters</translation>
    </message>
    <message>
        <source>7 characters</source>
        <translation>7 characters</translation>
    </message>
    <message>
        <source>All words</source>
        <translation>All words</translation>
    </message>
    <message>
        <source>平仄 pattern</source>
        <translation>平仄 pattern</translation>
    </message>
    <message>
        <source>Only words whose characters follow this pattern: 平, 仄 or 中 (either) for each, or p, z, x. Under 平水韵 and 词林正韵 the book&apos;s classes (入声 is 仄), else the tones: 1st and 2nd 平, 3rd and 4th 仄</source>
        <translation>Only words whose characters follow this pattern: 平, 仄 or 中 (either) for each, or p, z, x. Under 平水韵 and 词林正韵 the book&apos;s classes (入声 is 仄), else the tones: 1st and 2nd 平, 3rd and 4th 仄</translation>
    </message>
    <message>
        <source>Pattern</source>
        <translation>Pattern</translation>
    </message>
    <message>
        <source>平/仄</source>
        <translation>平/仄</translation>
    </message>
    <message>
        <source>Mark each character of the answer 平 or 仄: by the book under 平水韵 and 词林正韵, else by tone</source>
        <translation>Mark each character of the answer 平 or 仄: by the book under 平水韵 and 词林正韵, else by tone</translation>
    </message>
    <message>
        <source>Tone marks</source>
        <translation>Tone marks</translation>
    </message>
    <message>
        <source>宽韵</source>
        <translation>宽韵</translation>
    </message>
    <message>
        <source>Near rhymes too, after the exact ones and in a lighter colour: an with ang, en with eng, in with ing, un with ong (Ctrl+5)</source>
        <translation>Near rhymes too, after the exact ones and in a lighter colour: an with ang, en with eng, in with ing, un with ong (Ctrl+5)</translation>
    </message>
    <message>
        <source>Near rhymes</source>
        <translation>Near rhymes</translation>
    </message>
    <message>
        <source>Poetry</source>
        <translation>Poetry</translation>
    </message>
    <message>
        <source>Everyday</source>
        <translation>Everyday</translation>
    </message>
    <message>
        <source>Lyrics</source>
        <translation>Lyrics</translation>
    </message>
    <message>
        <source>The order of the words: poetry, by their use in the classical poems (the default under 平水韵 and 词林正韵); everyday, by their use today; lyrics, everyday use lifted for words of the poems and idioms and lowered for names, official, news and measure terms (the default under the other schemes)</source>
        <translation>The order of the words: poetry, by their use in the classical poems (the default under 平水韵 and 词林正韵); everyday, by their use today; lyrics, everyday use lifted for words of the poems and idioms and lowered for names, official, news and measure terms (the default under the other schemes)</translation>
    </message>
    <message>
        <source>Order</source>
        <translation>Order</translation>
    </message>
    <message>
        <source>Also show the names of people and organisations and technical and species words (chemistry, medicine, law, plants, birds…), which are left out by default</source>
        <translation>Also show the names of people and organisations and technical and species words (chemistry, medicine, law, plants, birds…), which are left out by default</translation>
    </message>
    <message>
        <source>Auto: poetry</source>
        <translation>Auto: poetry</translation>
    </message>
    <message>
        <source>Auto: lyrics</source>
        <translation>Auto: lyrics</translation>
    </message>
</context>
<context>
    <name>PoemMarks</name>
    <message>
        <source>rhyme %1</source>
        <translation>rhyme %1</translation>
    </message>
    <message>
        <source>out of rhyme: %1</source>
        <translation>out of rhyme: %1</translation>
    </message>
    <message>
        <source>level (平)</source>
        <translation>level (平)</translation>
    </message>
    <message>
        <source>oblique (仄)</source>
        <translation>oblique (仄)</translation>
    </message>
    <message>
        <source>either (中): it has a level and an oblique reading</source>
        <translation>either (中): it has a level and an oblique reading</translation>
    </message>
    <message>
        <source>unknown (?)</source>
        <translation>unknown (?)</translation>
    </message>
    <message>
        <source>wrong here, the place wants %1</source>
        <translation>wrong here, the place wants %1</translation>
    </message>
    <message>
        <source>fits the place&apos;s %1</source>
        <translation>fits the place&apos;s %1</translation>
    </message>
    <message>
        <source>the place takes either</source>
        <translation>the place takes either</translation>
    </message>
    <message>
        <source>%1: %2, %3</source>
        <translation>%1: %2, %3</translation>
    </message>
    <message>
        <source>Line %1: %2</source>
        <translation>Line %1: %2</translation>
    </message>
    <message numerus="yes">
        <source>%n syllables rhyme</source>
        <translation>
            <numerusform>%n syllables rhyme</numerusform>
            <numerusform>%n syllables rhyme</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Problems</name>
    <message>
        <source>The lexicon %1 has a malformed line %2: %3. Correct that line (word, tab, numbered syllables, tab, count), or start yunshu with --lexicon FILE.</source>
        <translation>The lexicon %1 has a malformed line %2: %3. Correct that line (word, tab, numbered syllables, tab, count), or start yunshu with --lexicon FILE.</translation>
    </message>
    <message>
        <source>Cannot read the lexicon %1: %2. Reinstall the package, or start yunshu with --lexicon FILE.</source>
        <translation>Cannot read the lexicon %1: %2. Reinstall the package, or start yunshu with --lexicon FILE.</translation>
    </message>
    <message>
        <source>“%1” is not pinyin: type syllables such as guang1 ming2, guāng míng or guang ming.</source>
        <translation>“%1” is not pinyin: type syllables such as guang1 ming2, guāng míng or guang ming.</translation>
    </message>
    <message numerus="yes">
        <source>No reading is known for %1: the lexicon %2 does not hold it. Type the pinyin instead (e.g. guang1), or add a line for it to the lexicon.</source>
        <translation>
            <numerusform>No reading is known for %1: the lexicon %2 does not hold it. Type the pinyin instead (e.g. guang1), or add a line for it to the lexicon.</numerusform>
            <numerusform>No reading is known for %1: the lexicon %2 does not hold them. Type the pinyin instead (e.g. guang1), or add lines for them to the lexicon.</numerusform>
        </translation>
    </message>
    <message>
        <source>“%1” has no tones to compare: type them (guang1, guāng), or choose another tone option.</source>
        <translation>“%1” has no tones to compare: type them (guang1, guāng), or choose another tone option.</translation>
    </message>
    <message>
        <source>No reading is known for “%1”.</source>
        <translation>No reading is known for “%1”.</translation>
    </message>
    <message>
        <source>Cannot read the lexicon %1: %2. Check that file, or start yunshu with --lexicon and another one.</source>
        <translation>Cannot read the lexicon %1: %2. Check that file, or start yunshu with --lexicon and another one.</translation>
    </message>
    <message>
        <source>“%1” gives a tone twice, by a mark and a digit: type guāng or guang1.</source>
        <translation>“%1” gives a tone twice, by a mark and a digit: type guāng or guang1.</translation>
    </message>
    <message>
        <source>“%1” mixes pinyin and Han characters: type 光明 or guang1 ming2.</source>
        <translation>“%1” mixes pinyin and Han characters: type 光明 or guang1 ming2.</translation>
    </message>
    <message numerus="yes">
        <source>%1 and %n more</source>
        <translation>
            <numerusform>%1 and %n more</numerusform>
            <numerusform>%1 and %n more</numerusform>
        </translation>
    </message>
    <message>
        <source>The rhyme book %1 has a malformed line %2: %3. Correct that line (a character, tab, its group), or choose a modern scheme.</source>
        <translation>The rhyme book %1 has a malformed line %2: %3. Correct that line (a character, tab, its group), or choose a modern scheme.</translation>
    </message>
    <message>
        <source>Cannot read the rhyme book %1: %2. 平水韵 and 词林正韵 need it beside the lexicon; reinstall the package, or choose a modern scheme.</source>
        <translation>Cannot read the rhyme book %1: %2. 平水韵 and 词林正韵 need it beside the lexicon; reinstall the package, or choose a modern scheme.</translation>
    </message>
    <message>
        <source>“%1” is not a pattern: type 平, 仄 or 中 (either) for each character, or p, z and x.</source>
        <translation>“%1” is not a pattern: type 平, 仄 or 中 (either) for each character, or p, z and x.</translation>
    </message>
    <message>
        <source>平水韵 and 词林正韵 group characters, not sounds: type “%1” in characters.</source>
        <translation>平水韵 and 词林正韵 group characters, not sounds: type “%1” in characters.</translation>
    </message>
    <message>
        <source>%1 is in no group of this rhyme book. Choose a modern scheme, or add a line for it to the book (pingshui.txt or cilin.txt beside %2).</source>
        <translation>%1 is in no group of this rhyme book. Choose a modern scheme, or add a line for it to the book (pingshui.txt or cilin.txt beside %2).</translation>
    </message>
    <message numerus="yes">
        <source>The pattern has %n place(s) but the length asks for %1: no word fits both. Change one of them.</source>
        <translation>
            <numerusform>The pattern has %n place but the length asks for %1: no word fits both. Change one of them.</numerusform>
            <numerusform>The pattern has %n places but the length asks for %1: no word fits both. Change one of them.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TunePage</name>
    <message>
        <source>Write to this tune</source>
        <translation>Write to this tune</translation>
    </message>
</context>
<context>
    <name>YunshuWindow</name>
    <message>
        <source>Yunshu rhyme book</source>
        <translation>Yunshu rhyme book</translation>
    </message>
    <message>
        <source>Type Han characters (光明) or pinyin (guang1 ming2); the answer follows as you type. The drop-down holds your last inputs. (Ctrl+L)</source>
        <translation>Type Han characters (光明) or pinyin (guang1 ming2); the answer follows as you type. The drop-down holds your last inputs. (Ctrl+L)</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Characters or pinyin, e.g. 光明 or guang1 ming2</source>
        <translation>Characters or pinyin, e.g. 光明 or guang1 ming2</translation>
    </message>
    <message>
        <source>Words that rhyme with the input, by reading and by length, best first in the order chosen. Hover for the pinyin and a line that uses the word; double-click, Enter or Ctrl+C copies the chosen words.</source>
        <translation>Words that rhyme with the input, by reading and by length, best first in the order chosen. Hover for the pinyin and a line that uses the word; double-click, Enter or Ctrl+C copies the chosen words.</translation>
    </message>
    <message>
        <source>Rhyming words</source>
        <translation>Rhyming words</translation>
    </message>
    <message>
        <source>Problem</source>
        <translation>Problem</translation>
    </message>
    <message>
        <source>Why there is no answer</source>
        <translation>Why there is no answer</translation>
    </message>
    <message>
        <source>Nothing to copy: choose words with the mouse or the arrow keys first.</source>
        <translation>Nothing to copy: choose words with the mouse or the arrow keys first.</translation>
    </message>
    <message numerus="yes">
        <source>Copied %n word(s) to the clipboard: %1</source>
        <translation>
            <numerusform>Copied %n word to the clipboard: %1</numerusform>
            <numerusform>Copied %n words to the clipboard: %1</numerusform>
        </translation>
    </message>
    <message>
        <source>Loading the lexicon %1…</source>
        <translation>Loading the lexicon %1…</translation>
    </message>
    <message>
        <source>Cannot save the settings to %1: the file or its folder cannot be written. Your history and options will be lost when yunshu closes.</source>
        <translation>Cannot save the settings to %1: the file or its folder cannot be written. Your history and options will be lost when yunshu closes.</translation>
    </message>
    <message>
        <source>%1  (the field keeps the first %2 characters of a paste)</source>
        <translation>%1  (the field keeps the first %2 characters of a paste)</translation>
    </message>
    <message>
        <source>%1 → %2</source>
        <translation>%1 → %2</translation>
    </message>
    <message>
        <source>Pinyin</source>
        <translation>Pinyin</translation>
    </message>
    <message>
        <source>Show the pinyin under each word, the rhyming syllables set off (Ctrl+P)</source>
        <translation>Show the pinyin under each word, the rhyming syllables set off (Ctrl+P)</translation>
    </message>
    <message>
        <source>Show pinyin</source>
        <translation>Show pinyin</translation>
    </message>
    <message>
        <source>Only the first %1 of the %2 lines are answered: paste fewer at a time.</source>
        <translation>Only the first %1 of the %2 lines are answered: paste fewer at a time.</translation>
    </message>
    <message>
        <source>Nothing to add: choose words with the mouse or the arrow keys first.</source>
        <translation>Nothing to add: choose words with the mouse or the arrow keys first.</translation>
    </message>
    <message numerus="yes">
        <source>Added %n word(s) to the 选词 list.</source>
        <translation>
            <numerusform>Added %n word to the 选词 list.</numerusform>
            <numerusform>Added %n words to the 选词 list.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln rhyming word(s) for %1</source>
        <translation>
            <numerusform>%Ln rhyming word for %1</numerusform>
            <numerusform>%Ln rhyming words for %1</numerusform>
        </translation>
    </message>
    <message>
        <source>Rhymes (韵书)</source>
        <translation>Rhymes (韵书)</translation>
    </message>
    <message>
        <source>Check a poem (格律检查)</source>
        <translation>Check a poem (格律检查)</translation>
    </message>
    <message>
        <source>Paste or type a poem: each character&apos;s 平仄, its form, rhymes and faults</source>
        <translation>Paste or type a poem: each character&apos;s 平仄, its form, rhymes and faults</translation>
    </message>
    <message>
        <source>Line:</source>
        <translation>Line:</translation>
    </message>
    <message>
        <source>The lines of the input: choose one to go to its answer (Ctrl+PgDown: the next line, Ctrl+PgUp: the one before)</source>
        <translation>The lines of the input: choose one to go to its answer (Ctrl+PgDown: the next line, Ctrl+PgUp: the one before)</translation>
    </message>
    <message>
        <source>Go to the answer of a line</source>
        <translation>Go to the answer of a line</translation>
    </message>
    <message numerus="yes">
        <source>(%n word(s) left out: names of people and organisations, technical and species words; tick “All words” to show them)</source>
        <translation>
            <numerusform>(%n word left out: a name of a person or organisation, or a technical or species word; tick “All words” to show it)</numerusform>
            <numerusform>(%n words left out: names of people and organisations, technical and species words; tick “All words” to show them)</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>The rhyme book: words that rhyme with Chinese characters or pinyin.</source>
        <translation>The rhyme book: words that rhyme with Chinese characters or pinyin.</translation>
    </message>
    <message>
        <source>Read the words from FILE.</source>
        <translation>Read the words from FILE.</translation>
    </message>
    <message>
        <source>FILE</source>
        <translation>FILE</translation>
    </message>
    <message>
        <source>Characters or pinyin to search at once.</source>
        <translation>Characters or pinyin to search at once.</translation>
    </message>
</context>
</TS>
