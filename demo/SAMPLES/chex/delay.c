/* delay: about n milliseconds at 4 MHz */

void delay(unsigned char n)
{
	unsigned char i;
	while (n--) {
		for (i = 250; i; i--)
			;
	}
}
